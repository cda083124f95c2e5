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

// Lives for the run. Large (the kit's screen and the handlers' storage): static or heap.
// The run is the drawing session (reader, frame, palette, handler store) and the show's own
// state around it.
struct Run : Session {
  Options options;  // filled once at start-up, then passed const
  std::string DefaultDir;
  std::string FileSpec;
  Search search;

  GraphState graph;
  bool GraphicsActive = false;
  RenderMode Render = RenderMode::Classic;  // GLIMRO_RENDER

  // The console in the window (GLIMRO_CONSOLE): the window opens at start-up on
  // ConsoleView, is handed to the kit's screen while graphics mode is on and back after.
  bool ConsoleWindow = false;
  TextScreen Console;
  Screen ConsoleView;

  uint8_t LastKey = 0;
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

// The viewing loop over every file the search and the walk yield, until none is left or
// LastKey is ESC. Expects graphics mode on and the first file found.
void RunShow(Run& run);
// Presents the screen, writes the snapshot, types the script's next key, then waits until
// a key is waiting or more than AdvanceSeconds seconds have passed.
void TimedWait(Run& run);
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
