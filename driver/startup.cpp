// Start-up and the end of the run: settings, the exit hook, the kit's registrations, the
// banner, the FileBuffer, options, default directory, file specification and selection,
// graphics mode; then the show, the marked list and the normal end. With the console in
// the window, the one window shows the text phases and graphics mode in turn.
#include <unistd.h>

#include <cstring>
#include <vector>

#include "driver/help.h"
#include "driver/hints.h"
#include "driver/run.h"
#include "driver/settings.h"
#include "platform/dos/console.h"
#include "platform/dos/drives.h"
#include "platform/dos/exit.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/memory.h"
#include "platform/dos/start.h"
#include "platform/video/backends.h"

Run TheRun;

namespace {

constexpr int PauseAfterSpec = 2000;  // milliseconds the banner stays after parameter 1

void WriteBanner() {
  ConsoleWriteLine("");
  ConsoleWriteLine("GLIMRO.       Version 3.5      11-1-90");
  ConsoleWriteLine("Supports WP functions    1,2,5-9,11,14-16,20,24,25.");
  ConsoleWriteLine("");
}

// Parameter 1, or the answer to the prompt; empty means the default directory.
std::string TakeFileSpec(int argc, char** argv, const std::string& defaultDir) {
  std::string spec;
  if (argc > 1) {
    spec = argv[1];
    // A host path, as a file manager hands it, is often longer than DOS paths go: its DOS
    // form is taken before the cut, when a mapped drive holds it.
    std::string dos;
    if (DosFormOfHostPath(spec, dos)) spec = dos;
    spec = Cut(spec, MaxPath);
    Pause(PauseAfterSpec);
  } else {
    ConsoleWrite("Enter file name (wildcards ok, enter for " + defaultDir + "*.wpg): ");
    spec = Cut(ConsoleReadLine(), MaxPath);
  }
  return spec.empty() ? defaultDir : spec;
}

}  // namespace

void OpenConsoleWindow(Run& run) {
  Screen& view = run.ConsoleView;
  view.Adapter = run.graph.screen.Adapter;
  view.Scale = run.graph.screen.Scale;
  TakeTextStorage(view);
  ClearText(run.Console);
  DrawText(run.Console, true, view);
  if (!run.graph.Backend->Open(view)) return;
  run.ConsoleWindow = true;
  SetConsoleWindow(&run.Console, &view, run.graph.Backend);
}

void CloseConsoleWindow(Run& run) {
  if (!run.ConsoleWindow) return;
  run.ConsoleWindow = false;
  SetConsoleWindow(nullptr, nullptr, nullptr);
  run.graph.Backend->Close(run.ConsoleView.Backend ? run.ConsoleView : run.graph.screen);
}

void EnterGraphics(Run& run) {
  GraphState& g = run.graph;
  int driver = 0, mode = 0;
  if (run.ConsoleWindow) {  // the kit opens graphics mode in the window already open
    ShowConsoleWindow(false);
    g.screen.Backend = run.ConsoleView.Backend;
    run.ConsoleView.Backend = nullptr;
  }
  InitGraph(g, driver, mode, "");
  if (driver < 0) {
    if (run.ConsoleWindow) {
      run.ConsoleView.Backend = g.screen.Backend;
      g.screen.Backend = nullptr;
      ShowConsoleWindow(true);
    }
    GraphAbort(g, "Error loading graphics driver");
  }
  run.GraphicsActive = true;
  // A window brings its own keys; headless keeps the terminal, the pipe or the key script.
  SetKeyWindow(&g.screen, g.Backend);
  SetTextStyle(g, TriplexFont, HorizDir, 4);
  const int code = GraphResult(g);
  if (code < 0) ConsoleWriteLine(std::string("Error loading font ") + GraphErrorMsg(code));
  uint16_t ax = 0, ay = 0;
  GetAspectRatio(g, ax, ay);
  run.frame.AspectX = ax;
  run.frame.AspectY = ay;
}

void LeaveGraphics(Run& run) {
  GraphState& g = run.graph;
  // The console takes the window back, unless it was closed: then the rest of the run is
  // the terminal's.
  const bool console = run.ConsoleWindow && g.Active;
  const bool keep = console && !g.Backend->Closed(g.screen);
  if (keep) {
    run.ConsoleView.Backend = g.screen.Backend;
    g.screen.Backend = nullptr;
  }
  CloseGraph(g);
  // Keys come from the console's window again, or from the terminal (the marked list's
  // question).
  SetKeyWindow(nullptr, nullptr);
  if (keep) {
    ShowConsoleWindow(true);
  } else if (console) {
    run.ConsoleWindow = false;
    SetConsoleWindow(nullptr, nullptr, nullptr);
  }
}

void ExitHook() {
  if (TheRun.GraphicsActive) LeaveGraphics(TheRun);
  CloseConsoleWindow(TheRun);
  if (TheRun.PreviousHook) TheRun.PreviousHook();
}

void GraphAbort(GraphState& g, const char* name) {
  ConsoleWriteLine(std::string(name) + ": " + GraphErrorMsg(GraphResult(g)));
  Halt(1);
}

void RegisterKit(GraphState& g) {
  struct Item {
    BuiltIn Which;
    const char* Name;
  };
  static constexpr Item Items[] = {{BuiltIn::CgaDriver, "CGA"},
                                   {BuiltIn::EgaVgaDriver, "EGA/VGA"},
                                   {BuiltIn::HercDriver, "Herc"},
                                   {BuiltIn::TriplexFont, "Triplex"}};
  for (const Item& item : Items) {
    const int result = item.Which == BuiltIn::TriplexFont ? RegisterBGIfont(g, item.Which)
                                                          : RegisterBGIdriver(g, item.Which);
    if (result < 0) GraphAbort(g, item.Name);
  }
}

void ObtainBuffer(Reader& reader) {
  uint8_t* block = nullptr;
  uint16_t largest = 0;
  if (AllocBlock(FullBufferSize, block, largest)) {
    reader.BufferSize = FullBufferSize;
  } else {
    if (largest == 0) {
      ConsoleWriteLine("Insufficient memory.");
      Halt(1);
    }
    reader.BufferSize = largest;
    uint16_t ignored = 0;
    if (!AllocBlock(largest, block, ignored)) {
      ConsoleWriteLine("Memory corrupted (sorry)");
      Halt(1);
    }
    ConsoleWriteLine("(Running under tight memory model)");
  }
  // Zero-filled once: a read past the data returns these bytes until a fill overwrites them.
  std::memset(block, 0, reader.BufferSize);
  reader.FileBuffer = block;
}

void RunProgram(int argc, char** argv) {
  InitDos();
  // The help words end the program before anything else, a bad setting included.
  if (argc == 2 && IsHelpWord(argv[1])) {
    WriteHelp(argv[1], argv[0]);
    Halt(0);
  }
  const Settings settings = LoadSettings();
  StartDos(settings.Dos);
  Run& run = TheRun;
  run.Snapshots = settings.Snapshots;
  // Both names were checked by LoadSettings.
  SelectVideo(run.graph, FindVideoBackend(settings.Video.c_str()), settings.Display.c_str());
  ParseScaleRule(settings.Scale.c_str(), run.graph.screen.Scale);
  if (settings.Complete) {
    // The square-pixel screen in place of the adapter, and its storage before any pass.
    SelectSvga(run.graph, ShowSvgaWidth, ShowSvgaHeight);
    UseComplete(run);
    run.Render = RenderMode::Complete;
  }

  run.PreviousHook = InstallExitHook(ExitHook);
  run.GraphicsActive = false;
  if (ConsoleGoesToWindow(settings.Console, run.graph.Backend, isatty(Keys().Input))) {
    OpenConsoleWindow(run);
  }
  RegisterKit(run.graph);
  WriteBanner();
  ObtainBuffer(run.reader);

  run.options = Options{};
  std::vector<std::string> params;
  for (int i = 2; i < argc; ++i) params.emplace_back(argv[i]);
  size_t invalid = 0;
  if (!ParseOptions(params, run.options, &invalid)) {
    HaltWith(2, OptionHint(argv[0], argv[1], params, invalid).c_str());
  }
  const Options& options = run.options;

  run.DefaultDir = MakeDefaultDir(EnvValue("wpg"));
  run.FileSpec = TakeFileSpec(argc, argv, run.DefaultDir);
  std::string message;
  if (!SelectFiles(run.FileSpec, run.DefaultDir, options, run.search, message)) {
    ConsoleWriteLine(message);
    const size_t given = argc > 1 ? std::strlen(argv[1]) : run.FileSpec.size();
    HaltWith(2, SelectionHint(run.search, run.DefaultDir, options, given).c_str());
  }

  if (settings.NoDisplay && run.Snapshots.empty()) ErrorWriteLine(NoDisplayNoticeText);
  EnterGraphics(run);
  run.LastKey = 0;
  RunShow(run);
  LeaveGraphics(run);
  ShowMarkedList(run);
  Halt(0);
}
