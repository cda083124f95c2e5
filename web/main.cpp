// The browser edition's module: the show's own viewing loop over the pictures the page
// hands in (names and bytes, held in the page), with the page's settings, keys and canvas.
// Between shows it waits for the next list; while it waits it also draws every picture
// of the list for the page's PNG archive, on a screen of its own. A picture's bytes are
// copied in at its turn, one picture at a time, so a list may hold more than the module's
// memory.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/dos/files.h"
#include "platform/dos/keyboard.h"
#include "web/page.h"
#include "web/web.h"

extern const VideoBackend PageBackend;

namespace {

constexpr size_t NameSize = 4096;
constexpr int IdleStepMs = 20;

// A picture the page handed in: its place in the page's list and its name as the page
// gives it ('/' kept).
struct WebPicture {
  int Index = 0;
  std::string Name;
};

// The page's run: the show's state, the list it walks and the current picture's bytes.
// Lives for the page.
struct WebRun : ShowRun {
  std::vector<WebPicture> Pictures;
  size_t Current = 0;
  std::vector<uint8_t> Bytes;
  std::unique_ptr<uint8_t[]> Buffer;
};

WebRun& ShowOnPage() {
  static WebRun run;
  return run;
}

// The pictures saved as PNGs are drawn here, so the show's screen stays as it is.
ShowRun& SaveRun() {
  static ShowRun run;
  return run;
}

WebRun& OnPage(ShowRun& run) {
  return static_cast<WebRun&>(run);
}

bool PictureLeft(const ShowRun& run) {
  const WebRun& w = static_cast<const WebRun&>(run);
  return w.Current < w.Pictures.size();
}

// A picture's bytes from the page, into bytes (grown before any drawing, never during it).
void CopyIn(const WebPicture& p, std::vector<uint8_t>& bytes) {
  bytes.resize(PageFileSize(p.Index));
  if (!bytes.empty()) PageFileBytes(p.Index, bytes.data());
}

bool OpenPicture(ShowRun& run, ByteFile& file, std::string& name, std::string& path) {
  WebRun& w = OnPage(run);
  const WebPicture& p = w.Pictures[w.Current];
  CopyIn(p, w.Bytes);
  OpenMemoryFile(w.Bytes.data(), w.Bytes.size(), file);
  name = p.Name;
  path = p.Name;
  PageOpened(name.c_str());
  return true;
}

void NextPicture(ShowRun& run) {
  ++OnPage(run).Current;
}

void MarkPicture(ShowRun&, const std::string& name) {
  PageMarked(name.c_str());
}

void ShownOnPage(ShowRun&) {
  PageWaiting();
}

constexpr ShowFiles PagePictures = {PictureLeft, OpenPicture, NextPicture, MarkPicture,
                                    ShownOnPage};

std::string Caption(const std::string& name) {
  return "File: " + name + " Press a key for next, ESC to exit.";
}

void GiveBuffer(ShowRun& run, std::unique_ptr<uint8_t[]>& buffer) {
  buffer = std::make_unique<uint8_t[]>(FullBufferSize);
  UseBuffer(run, buffer.get(), FullBufferSize);
}

Adapter PageAdapter() {
  char name[16];
  PageAdapterName(name, sizeof name);
  Adapter adapter = Adapter::Vga;
  FindAdapter(name, adapter);
  return adapter;
}

// The options of the page's settings bar, as the show's options.
Options PageOptions() {
  Options o;
  o.ShowWarnings = PageOptionValue(PageOption::Warnings) != 0;
  if (PageOptionValue(PageOption::HasDelay) != 0) {
    o.AdvanceSeconds = PageOptionValue(PageOption::Delay);
  }
  o.MonoBitmaps = PageOptionValue(PageOption::Mono) != 0;
  o.LoadPalette = PageOptionValue(PageOption::Palette) != 0;
  return o;
}

// Graphics mode on the page's canvas, as the program enters it: the adapter for classic
// rendering, the show's square-pixel screen for complete rendering.
void EnterPageGraphics(ShowRun& run, Adapter adapter, bool complete) {
  GraphState& g = run.graph;
  RegisterBuiltIns(g);
  g.Backend = &PageBackend;
  g.screen.Adapter = adapter;
  run.Render = complete ? RenderMode::Complete : RenderMode::Classic;
  if (complete) {
    SelectSvga(g, ShowSvgaWidth, ShowSvgaHeight);
    UseComplete(run);
  }
  int driver = 0, mode = 0;
  InitGraph(g, driver, mode, "");
  SetKeyWindow(&g.screen, g.Backend);
  SetTextStyle(g, TriplexFont, HorizDir, 4);
  TakeAspect(run, g);
}

void TakeList(WebRun& run, int count) {
  run.Pictures.clear();
  run.Current = 0;
  for (int i = 0; i < count; ++i) {
    WebPicture p;
    char name[NameSize];
    PageFileName(i, name, sizeof name);
    p.Index = i;
    p.Name = name;
    run.Pictures.push_back(std::move(p));
  }
}

// One picture drawn for its PNG as the show draws it, caption included; false when it is
// not a WPG picture or its first record is not a Start record.
bool DrawForSave(ShowRun& run, const WebPicture& p, std::vector<uint8_t>& bytes) {
  CopyIn(p, bytes);
  ByteFile file;
  OpenMemoryFile(bytes.data(), bytes.size(), file);
  const std::string caption = Caption(p.Name);
  const PassOptions options{.MonoBitmaps = run.options.MonoBitmaps,
                            .LoadPalette = run.options.LoadPalette,
                            .Caption = caption,
                            .Render = run.Render};
  const bool drawn = StartFile(run, file) && DrawPass(run, run.graph, options);
  EndFile(run);
  return drawn;
}

}  // namespace

void ServePage() {
  if (PageStageChanged()) ShowViewAgain();
  if (!PageSaveWanted()) return;
  const WebRun& show = ShowOnPage();
  ShowRun& run = SaveRun();
  static std::unique_ptr<uint8_t[]> buffer;
  if (!buffer) GiveBuffer(run, buffer);
  run.options = show.options;
  run.Render = show.Render;
  if (run.Render == RenderMode::Complete) {
    SetSvgaSize(run.graph, ShowSvgaWidth, ShowSvgaHeight);
    UseComplete(run);
  }
  InitHeadlessGraph(run.graph, show.graph.screen.Adapter);
  TakeAspect(run, run.graph);
  std::vector<uint8_t> bytes;  // apart from the show's, whose picture stays open
  for (const WebPicture& p : show.Pictures) {
    if (DrawForSave(run, p, bytes)) PageSaved(p.Name.c_str(), run.graph.screen);
  }
  PageSavesDone();
}

int main() {
  WebRun& run = ShowOnPage();
  run.Files = &PagePictures;
  GiveBuffer(run, run.Buffer);
  for (;;) {
    const int count = PageTakeList();
    if (count < 0) {
      ServePage();
      YieldToPage(IdleStepMs);
      continue;
    }
    TakeList(run, count);
    run.options = PageOptions();
    EnterPageGraphics(run, PageAdapter(), PageOptionValue(PageOption::Complete) != 0);
    run.LastKey = 0;
    RunShow(run);
    PageShowEnded();
  }
}
