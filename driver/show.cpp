// The viewing loop: each found file opened, its header checked, drawn once or more,
// marked or not, closed; then the next file, walking into subdirectories with /S. Also the
// timed wait and the key flush that the loop and the marked list use.
#include "driver/run.h"
#include "platform/dos/codes.h"
#include "platform/dos/exit.h"
#include "platform/dos/files.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/search.h"
#include "platform/video/png.h"

namespace {

constexpr int32_t SecondsPerDay = 86400;
constexpr int DiskWriteError = 101;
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
void TakeKey(Run& run) {
  if (KeyWaiting()) run.LastKey = GetKey();
  FlushKeys();
}

void DrawingPass(Run& run, const std::string& fileName, const PassOptions& options) {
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

// Next file: the search goes on in this directory, then with /S in the next directories
// of the walk until one holds a match or the walk is finished.
void NextFile(Run& run) {
  Search& s = run.search;
  s.SearchCode = SearchNext(s.State, s.Found);
  if (s.SearchCode != DosNoMoreEntries || !run.options.RecurseSubdirs) return;
  for (;;) {
    WalkNext(s);
    if (s.SearchCode != DosOk) return;
    SearchCurrentDir(s);
    if (s.SearchCode == DosOk) return;
  }
}

// One file's turn: steps from the key typed between files to the close.
void ShowFile(Run& run) {
  GraphState& g = run.graph;
  const Options& o = run.options;
  if (KeyWaiting()) run.LastKey = GetKey();
  const std::string fileName = run.search.Found.Name;
  const std::string path = run.search.CurrentDir + "\\" + fileName;

  ByteFile file;
  if (!OpenByteFile(path, file)) return;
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
    if (Upper(run.LastKey) == 'M') AppendMark(run, fileName);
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

void WriteShowSnapshot(Run& run) {
  if (run.Snapshots.empty()) return;
  char name[32];
  SnapshotName(++run.SnapshotCount, name, sizeof name);
  const std::string path = run.Snapshots + "/" + name;
  if (!WriteSnapshot(run.graph.screen, path.c_str())) IoError(DiskWriteError);
}

void TimedWait(Run& run) {
  // The window and the snapshot show the same screen; the script's key comes after both.
  PresentScreen(run.graph, true);
  WriteShowSnapshot(run);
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

void RunShow(Run& run) {
  while (run.search.SearchCode == DosOk && run.LastKey != EscKey) {
    ShowFile(run);
    NextFile(run);
  }
}
