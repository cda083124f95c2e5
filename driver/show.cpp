// The viewing loop: each file of the run's list opened, its header checked, drawn once or
// more, marked or not, closed; then the next file. Also the timed wait and the key flush
// that the loop and the marked list use. Where the files come from is not its business.
#include "driver/run.h"
#include "platform/dos/files.h"
#include "platform/dos/keyboard.h"

namespace {

constexpr int32_t SecondsPerDay = 86400;
// A wait this long can never end by time: elapsed never passes 86399.
constexpr int32_t EndlessWait = SecondsPerDay - 1;

uint8_t Upper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

bool IsRedraw(uint8_t key) {
  return Upper(key) == 'C' || Upper(key) == 'V';
}

void DrawText(GraphState& g, const std::string& text) {
  OutText(g, text.c_str(), static_cast<int>(text.size()));
}

// After a wait: the key that ended it becomes LastKey, and the keys typed ahead are lost.
void TakeKey(ShowRun& run) {
  if (KeyWaiting()) run.LastKey = GetKey();
  FlushKeys();
}

void DrawingPass(ShowRun& run, const std::string& fileName, const PassOptions& options) {
  GraphState& g = run.graph;
  DisableBlink();
  run.LastKey = 0;
  if (DrawPass(run, g, options)) {
    TimedWait(run);
    TakeKey(run);
    ClearDevice(g);
    return;
  }
  DrawText(g, fileName + " is an invalid format");
  if (run.options.ShowWarnings) {
    TimedWait(run);
    TakeKey(run);
  }
}

// One file's turn: steps from the key typed between files to the close.
void ShowFile(ShowRun& run) {
  GraphState& g = run.graph;
  const Options& o = run.options;
  if (KeyWaiting()) run.LastKey = GetKey();

  ByteFile file;
  std::string fileName, path;
  if (!run.Files->Open(run, file, fileName, path)) return;
  SetGraphTitle(g, path.c_str());
  const bool notWpg = !StartFile(run, file);

  if (notWpg) {
    if (o.ShowWarnings) {
      ClearDevice(g);
      GraphDefaults(g);
      DisableBlink();
      DrawText(g, fileName + " is not a WPG file, press any key.");
      TimedWait(run);
      TakeKey(run);
    }
  } else {
    // Built before drawing: nothing is allocated while the picture is drawn.
    const std::string caption = "File: " + path + " Press a key for next, " + "ESC to exit.";
    const PassOptions options{.MonoBitmaps = o.MonoBitmaps,
                              .LoadPalette = o.LoadPalette,
                              .KeyWaiting = KeyWaiting,
                              .Caption = caption,
                              .Render = run.Render};
    do {
      DrawingPass(run, fileName, options);
    } while (IsRedraw(run.LastKey));
    if (Upper(run.LastKey) == 'M') run.Files->Mark(run, fileName);
  }

  EndFile(run);
  GraphDefaults(g);
  DisableBlink();
  if (!o.ShowWarnings) OutTextXY(g, 0, 0, "Please wait.", 12);
}

}  // namespace

void FlushKeys() {
  while (KeyWaiting()) GetKey();
}

void TimedWait(ShowRun& run) {
  // The window and the snapshot show the same screen; the script's key comes after both.
  PresentScreen(run.graph, true);
  if (run.Files && run.Files->Shown) run.Files->Shown(run);
  TypeScriptedKey();
  const int32_t limit = run.options.AdvanceSeconds;
  const int32_t start = SecondsOfDay();
  for (;;) {
    const int32_t now = SecondsOfDay();
    int32_t elapsed = now - start;
    if (now < start) elapsed += SecondsPerDay;  // the clock has passed midnight
    if (KeyWaiting()) return;
    if (elapsed > limit) return;
    if (limit >= EndlessWait && NoMoreKeys()) EndNoMoreKeys();
    SleepStep();
  }
}

void RunShow(ShowRun& run) {
  while (run.Files->More(run) && run.LastKey != EscKey) {
    ShowFile(run);
    run.Files->Next(run);
  }
}
