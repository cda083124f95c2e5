// The emulated PC screen: a framebuffer of palette indices plus the palette it is shown
// through, and what a video back end that shows it provides (platform/video/backends.h
// lists them). The graphics kit draws into a Screen; back ends only present it and bring
// keys in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

constexpr int MinScreenWidth = 640;  // every classic mode is at least this wide
constexpr int MaxScreenWidth = 720;  // the widest and tallest of the classic modes
constexpr int MaxScreenHeight = 480;
constexpr int MinSvgaSide = 64;  // the sizes the square-pixel screen can take
constexpr int MaxSvgaSide = 8192;

// The emulated adapters, in the order of the kit's mode table: first the classic ones, which
// a setting can name, then Svga, the square-pixel, 256-colour screen of complete rendering.
enum class Adapter : uint8_t { Vga, Mcga, Ega, Cga, Herc, Svga };
constexpr size_t AdapterCount = static_cast<size_t>(Adapter::Herc) + 1;  // the classic ones

// How a window fills itself with the screen, in the order GLIMRO_SCALE names them:
// whole multiples of the base size, or the largest 4:3 area by nearest pixel, or that area
// with every edge between two screen pixels mixed over one output pixel.
enum class ScaleRule : uint8_t { Integer, Fit, Sharp };

// Lives for the run; the kit resets its contents at InitGraph and GraphDefaults.
struct Screen {
  int Width = 640;                     // pixels across
  int Height = 480;                    // rows
  ::Adapter Adapter = ::Adapter::Vga;  // the emulated adapter
  ScaleRule Scale = ScaleRule::Sharp;  // how a window shows it
  // Row-major, Width per row: Capacity bytes in Storage, taken once when graphics mode is
  // first entered (the largest classic screen, or the Svga screen at its size).
  uint8_t* Pixels = nullptr;
  size_t Capacity = 0;
  std::unique_ptr<uint8_t[]> Storage;
  uint8_t Palette[256][3] = {};  // 8-bit RGB shown for each index
  char Title[128] = {};          // window title (the file shown)
  void* Backend = nullptr;       // the back end's own state
};

// The bits of a pixel that select its palette entry: 4 on the classic screens, 8 on Svga.
inline uint8_t PaletteMask(const Screen& s) {
  return s.Adapter == ::Adapter::Svga ? 0xFF : 0x0F;
}

// A video back end: filled by its own folder, listed in the back-end table.
struct VideoBackend {
  const char* Name;                              // "window", "fullscreen", "headless"
  bool (*Available)();                           // it can start here (headless: always)
  bool (*Open)(Screen&);                         // false: it cannot start
  void (*Present)(Screen&, bool force);          // show the framebuffer (throttled unless forced)
  bool (*PollKey)(Screen&, uint8_t& code);       // one PC key code, if one came
  bool (*WaitEvent)(Screen&, int milliseconds);  // sleep until an event or the time
  bool (*Closed)(const Screen&);                 // the user closed the window
  void (*Close)(Screen&);
  bool BringsKeys;  // keys come from it while it is open: PollKey, WaitEvent and Closed
};

// The picture area of a window: where the screen is shown, black bars around it.
struct ViewArea {
  int X, Y, W, H;
};
// The base size a window starts at and scales by: 640 x 480, 720 x 540 for Hercules.
void BaseSize(Adapter adapter, int& w, int& h);
// Looks a rule up by its GLIMRO_SCALE name ("integer", "fit", "sharp").
bool ParseScaleRule(const char* name, ScaleRule& rule);
const char* ScaleRuleName(ScaleRule rule);
// The rules' names in order, joined by between and, before the last, by last.
std::string ScaleRuleNames(const char* between, const char* last);
// The picture area for a window of ww x wh, centred. Integer: whole multiples of the base
// when the window holds one, else as the others; fit and sharp: the largest 4:3 area.
ViewArea ScaleArea(int ww, int wh, Adapter adapter, ScaleRule rule);
// Renders the screen through its palette as a w x h RGB image (3 bytes a pixel, pitch bytes
// a row): output pixel (X, Y) shows screen pixel (X * Width / w, Y * Height / h).
void MapScreenRgb(const Screen& s, int w, int h, uint8_t* rgb, int pitch);
// Row y of that image alone (w RGB pixels).
void MapScreenRow(const Screen& s, int w, int h, int y, uint8_t* rgb);

// Where one output column (or row) takes its colour: screen pixel Index, mixed with
// Index + 1 by Next / 256 (0: Index alone).
struct ScaleStep {
  uint16_t Index;
  uint16_t Next;
};
constexpr int ScaleOne = 256;  // Next of an output pixel wholly on the next screen pixel
// The steps of one axis: src screen pixels shown over dst output pixels (steps[0..dst)).
// Integer and fit take the nearest pixel, X * src / dst. Sharp repeats each screen pixel by
// the largest whole factor f with src * f <= dst and scales that image linearly to dst,
// each output pixel the average of the repeated pixels under its footprint; since the f
// copies of a pixel share its colour, that is the share of the footprint each screen pixel
// covers, and as f >= 1 a footprint meets at most two. An output pixel wholly inside one
// screen pixel has exactly its colour. Where dst < src there is no factor: nearest pixel.
void ScaleSteps(ScaleRule rule, int src, int dst, ScaleStep* steps);
// Renders the screen as a w x h RGB image through the steps of its columns (cols[0..w)) and
// rows (rows[0..h)). line is scratch for two mapped screen rows (6 * w bytes).
void MapScreenSteps(const Screen& s, const ScaleStep* cols, int w, const ScaleStep* rows, int h,
                    uint8_t* rgb, int pitch, uint8_t* line);
