// The run's top-level state: everything start-up sets for the show and the marked list.
// One Run lives for the whole program (TheRun); tests build their own.
#pragma once

#include <cstdint>
#include <string>

#include "driver/options.h"
#include "driver/select.h"
#include "platform/dos/exit.h"
#include "platform/dos/text.h"
#include "platform/graph/graph.h"
#include "platform/video/keycodes.h"
#include "platform/video/text.h"
#include "wpg/session.h"

constexpr const char* MarkFileName = "MARKED$$.$$$";

struct ShowRun;

// Where the viewing loop's files come from and where its marks and waits go: the DOS
// selection with MARKED$$.$$$ and the snapshots for the program, a list in memory for the
// browser page. The loop itself knows neither.
struct ShowFiles {
  bool (*More)(const ShowRun& run);  // a file is current
  // Opens the current file: true with it open, its name as the messages and marks give it,
  // and its path as the caption gives it; false passes the file over.
  bool (*Open)(ShowRun& run, ByteFile& file, std::string& name, std::string& path);
  void (*Next)(ShowRun& run);                           // the next file becomes current
  void (*Mark)(ShowRun& run, const std::string& name);  // M at the end of a file's turn
  void (*Shown)(ShowRun& run);  // the screen was presented for a wait, before its keys
};

// What the viewing loop needs of a run: the drawing session (reader, frame, palette,
// handler store) and the show's own state around it. Lives for the run; large (the kit's
// screen and the handlers' storage): static or heap.
struct ShowRun : Session {
  Options options;  // filled once at start-up, then passed const
  GraphState graph;
  RenderMode Render = RenderMode::Classic;  // GLIMRO_RENDER
  uint8_t LastKey = 0;
  const ShowFiles* Files = nullptr;
};

// The program's run: the show over the DOS selection, and the rest of start-up and the end.
struct Run : ShowRun {
  Run();  // the show's files are the selection's

  std::string DefaultDir;
  std::string FileSpec;
  Search search;

  bool GraphicsActive = false;

  // The console in the window (GLIMRO_CONSOLE): the window opens at start-up on
  // ConsoleView, is handed to the kit's screen while graphics mode is on and back after.
  bool ConsoleWindow = false;
  TextScreen Console;
  Screen ConsoleView;

  bool AnyMarked = false;
  TextFile MarkFile;  // created at the first mark, left open for the marked list

  std::string Snapshots;  // GLIMRO_SNAPSHOTS: folder of the snapshots, empty for none
  int SnapshotCount = 0;  // snapshots written so far in this run

  ExitProc PreviousHook = nullptr;
};

// The screen of complete rendering in the show.
constexpr int ShowSvgaWidth = 640, ShowSvgaHeight = 480;

// The program's one Run, which ExitHook reaches.
extern Run TheRun;

// The whole program: start-up, the show, the marked list, the end (never returns).
[[noreturn]] void RunProgram(int argc, char** argv);
// Opens the window of the video back end for the text phases; the terminal alone when it
// cannot open (graphics mode then says why).
void OpenConsoleWindow(Run& run);
// Closes the console's window, wherever it is, for the end of the run.
void CloseConsoleWindow(Run& run);
// Leaves graphics mode when it is on, closes the console's window, then runs the hook
// installed before ours.
void ExitHook();
// Writes name + ": " + the kit's message for its last error, and ends with exit code 1.
[[noreturn]] void GraphAbort(GraphState& g, const char* name);
// Obtains the FileBuffer: 40000 bytes, or the largest free block ("tight memory model").
// Ends the program when there is none.
void ObtainBuffer(Reader& reader);

// The viewing loop over every file run.Files yields, until none is left or LastKey is ESC.
// Expects graphics mode on and the first file current.
void RunShow(ShowRun& run);
// Presents the screen, tells run.Files (the snapshot), types the script's next key, then
// waits until a key is waiting or more than AdvanceSeconds seconds have passed.
void TimedWait(ShowRun& run);
// Writes the next snapshot (0001.png, ...) into the Snapshots folder, when there is one;
// a failed write is the disk write error.
void WriteShowSnapshot(Run& run);
// Takes every waiting key and drops it.
void FlushKeys();

// The list of marked files after the show: listed, printed on request, MarkFile erased.
void ShowMarkedList(Run& run);
// Appends CurrentDir + "\" + name to MarkFile, creating it at the first mark of the run.
void AppendMark(Run& run, const std::string& name);
// Enters graphics mode for the run (GraphAbort when it fails), selects the Triplex font
// (a console line when it cannot), and takes the mode's aspect ratio.
void EnterGraphics(Run& run);
// CloseGraph, and the keyboard back from the window to the terminal.
void LeaveGraphics(Run& run);
// Registers the three drivers and the font the program carries; GraphAbort on a refusal.
void RegisterKit(GraphState& g);
