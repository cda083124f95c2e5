// Entering and leaving graphics mode: the built-in drivers, the emulated adapters' best
// modes, the choice of back end, and the error codes with their messages.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/graph/graph.h"
#include "platform/graph/outline.h"
#include "platform/video/headless/headless.h"

namespace {

// The emulated adapters and the best mode of each, in Adapter order: the one list of
// their names (GLIMRO_DISPLAY, wpg2png's --display, and the messages that list them, which
// name the classic ones only). Svga takes its size from SetSvgaSize.
struct ModeInfo {
  Adapter Which;
  const char* Name;  // GLIMRO_DISPLAY name
  int Width, Height, MaxColour;
  uint16_t AspectX;
  int Driver, Mode;  // the kit's numbers for the driver and its mode
  BuiltIn File;      // the registered driver that serves it
};

constexpr ModeInfo Modes[] = {
    {Adapter::Vga, "vga", 640, 480, 15, 10000, 9, 2, BuiltIn::EgaVgaDriver},
    {Adapter::Mcga, "mcga", 640, 480, 1, 10000, 2, 5, BuiltIn::CgaDriver},
    {Adapter::Ega, "ega", 640, 350, 15, 7292, 3, 1, BuiltIn::EgaVgaDriver},
    {Adapter::Cga, "cga", 640, 200, 1, 4167, 1, 4, BuiltIn::CgaDriver},
    {Adapter::Herc, "herc", 720, 348, 1, 6444, 7, 0, BuiltIn::HercDriver},
    {Adapter::Svga, "svga", 640, 480, 255, 10000, 9, 3, BuiltIn::EgaVgaDriver},
};

// Modes is indexed by Adapter, and every classic mode fits the classic framebuffer and the
// kit's image packing.
constexpr bool ModesInOrder() {
  if (std::size(Modes) != AdapterCount + 1 || Modes[AdapterCount].Which != Adapter::Svga)
    return false;
  for (size_t i = 0; i < AdapterCount; ++i) {
    const ModeInfo& m = Modes[i];
    if (static_cast<size_t>(m.Which) != i || m.Width < MinScreenWidth || m.Width > MaxScreenWidth ||
        m.Height > MaxScreenHeight || m.MaxColour >= 1 << MaxPixelBits) {
      return false;
    }
  }
  return true;
}
static_assert(ModesInOrder(), "one mode per Adapter, in its order, within the kit's limits");

// The screen's pixel storage, taken the first time and kept while it is large enough, so
// a run allocates it once, before any drawing pass. True when it is new, and so all zero.
bool TakeStorage(Screen& s, size_t bytes) {
  if (s.Capacity >= bytes) return false;
  s.Storage.reset(static_cast<uint8_t*>(std::calloc(bytes, 1)));
  if (!s.Storage) std::abort();  // no memory for the screen: the run cannot go on
  s.Pixels = s.Storage.get();
  s.Capacity = bytes;
  return true;
}

int Fail(GraphState& g, int code) {
  g.Result = code;
  return code;
}

}  // namespace

int RegisterBGIdriver(GraphState& g, BuiltIn driver) {
  int i = static_cast<int>(driver);
  if (driver == BuiltIn::TriplexFont || g.Faults.Refused[i]) return Fail(g, GrInvalidDriver);
  g.Registered[i] = true;
  return i;
}

int RegisterBGIfont(GraphState& g, BuiltIn font) {
  int i = static_cast<int>(font);
  if (font != BuiltIn::TriplexFont || g.Faults.Refused[i]) return Fail(g, GrInvalidFont);
  g.Registered[i] = true;
  return TriplexFont;
}

bool FindAdapter(const char* name, Adapter& adapter) {
  if (name == nullptr) return false;
  for (size_t i = 0; i < AdapterCount; ++i) {
    const ModeInfo& m = Modes[i];
    if (std::strcmp(m.Name, name) == 0) {
      adapter = m.Which;
      return true;
    }
  }
  return false;
}

const char* AdapterName(Adapter adapter) {
  return Modes[static_cast<size_t>(adapter)].Name;
}

std::string AdapterNames(const char* between, const char* last) {
  std::string names;
  const size_t n = AdapterCount;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) names += i + 1 == n ? last : between;
    names += Modes[i].Name;
  }
  return names;
}

bool SelectVideo(GraphState& g, const VideoBackend* backend, const char* adapterName) {
  Adapter adapter;
  if (backend == nullptr || !FindAdapter(adapterName, adapter)) return false;
  g.Backend = backend;
  g.screen.Adapter = adapter;
  return true;
}

void SetSvgaSize(GraphState& g, int width, int height) {
  g.SvgaWidth = std::clamp(width, MinSvgaSide, MaxSvgaSide);
  g.SvgaHeight = std::clamp(height, MinSvgaSide, MaxSvgaSide);
}

void SelectSvga(GraphState& g, int width, int height) {
  SetSvgaSize(g, width, height);
  g.screen.Adapter = Adapter::Svga;
}

void SetGraphTitle(GraphState& g, const char* text) {
  std::snprintf(g.screen.Title, sizeof g.screen.Title, "%s", text == nullptr ? "" : text);
}

void InitGraph(GraphState& g, int& driver, int& mode, const char* /*path*/) {
  const ModeInfo& m = Modes[static_cast<int>(g.screen.Adapter)];
  // Only detection and the adapter's own driver are served; the mode is always its best.
  if (driver != 0 && driver != m.Driver) {
    driver = Fail(g, GrNotDetected);
    return;
  }
  if (!g.Registered[static_cast<int>(m.File)]) {
    driver = Fail(g, GrFileNotFound);
    return;
  }
  if (g.Backend == nullptr) {
    driver = Fail(g, GrNotDetected);
    return;
  }
  if (g.Active) CloseGraph(g);
  const bool svga = g.screen.Adapter == Adapter::Svga;
  const int width = svga ? g.SvgaWidth : m.Width;
  const int height = svga ? g.SvgaHeight : m.Height;
  const bool fresh = TakeStorage(
      g.screen, svga ? size_t(width) * size_t(height) : size_t{MaxScreenWidth} * MaxScreenHeight);
  g.screen.Width = width;
  g.screen.Height = height;
  g.MaxX = width - 1;
  g.MaxY = height - 1;
  g.MaxColour = m.MaxColour;
  g.screen.PaletteSize = m.MaxColour + 1;
  g.AspectX = m.AspectX;
  g.AspectY = 10000;
  // New storage is zero from calloc and is left untouched here: ClearDevice clears the
  // mode's pixels at each pass, and the rest of the storage stays zero. Storage used before
  // is cleared whole.
  if (!fresh) std::memset(g.screen.Pixels, 0, g.screen.Capacity);
  if (svga) StartOutlineFonts(g);  // without it, outline text draws nothing
  GraphDefaults(g);
  if (!g.Backend->Open(g.screen)) {
    driver = Fail(g, GrNotDetected);
    return;
  }
  g.Active = true;
  driver = m.Driver;
  mode = m.Mode;
  PresentScreen(g, true);
}

void RegisterBuiltIns(GraphState& g) {
  RegisterBGIdriver(g, BuiltIn::CgaDriver);
  RegisterBGIdriver(g, BuiltIn::EgaVgaDriver);
  RegisterBGIdriver(g, BuiltIn::HercDriver);
  RegisterBGIfont(g, BuiltIn::TriplexFont);
}

void InitHeadlessGraph(GraphState& g, Adapter adapter) {
  RegisterBuiltIns(g);
  g.Backend = &HeadlessBackend;
  g.screen.Adapter = adapter;
  int driver = 0, mode = 0;
  InitGraph(g, driver, mode, "");
}

void CloseGraph(GraphState& g) {
  if (!g.Active) return;
  g.Backend->Close(g.screen);
  g.Active = false;
}

void PresentScreen(GraphState& g, bool force) {
  if (g.Active) g.Backend->Present(g.screen, force);
}

int GraphResult(GraphState& g) {
  int code = g.Result;
  g.Result = GrOk;
  return code;
}

const char* GraphErrorMsg(int code) {
  switch (code) {
    case GrOk:
      return "No error";
    case GrNoInitGraph:
      return "Graphics mode is not on";
    case GrNotDetected:
      // The one back end that can fail to open is the window, which needs one of these.
      return "No graphics display found (neither DISPLAY nor WAYLAND_DISPLAY names one that "
             "opens)";
    case GrFileNotFound:
      return "Graphics driver not registered";
    case GrInvalidDriver:
      return "Not a graphics driver";
    case GrNoLoadMem:
      return "No memory to load the driver";
    case GrNoScanMem:
      return "No memory for the scan fill";
    case GrNoFloodMem:
      return "No memory for the flood fill";
    case GrFontNotFound:
      return "Font not registered";
    case GrNoFontMem:
      return "No memory to load the font";
    case GrInvalidMode:
      return "Mode not served by the driver";
    case GrError:
      return "Graphics call refused";
    case GrIOerror:
      return "Graphics input/output error";
    case GrInvalidFont:
      return "Not a font";
    case GrInvalidFontNum:
      return "No such font";
    case GrInvalidVersion:
      return "Driver or font of another version";
    default:
      return "Unknown graphics error";
  }
}

int GetMaxX(const GraphState& g) {
  return g.MaxX;
}
int GetMaxY(const GraphState& g) {
  return g.MaxY;
}
int GetMaxColor(const GraphState& g) {
  return g.MaxColour;
}

void GetAspectRatio(const GraphState& g, uint16_t& x, uint16_t& y) {
  x = g.AspectX;
  y = g.AspectY;
}
