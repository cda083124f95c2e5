// Console output, and lines typed on standard input or in the console's window.
#pragma once

#include <string>

struct Screen;
struct TextScreen;
struct VideoBackend;

void ConsoleWrite(const std::string& text);      // no line end
void ConsoleWriteLine(const std::string& text);  // LF after it
void ErrorWriteLine(const std::string& text);    // on standard error, LF after it
std::string ConsoleReadLine();                   // at most 79 characters; empty at the end
// The same line; false when standard input (or a terminal's Ctrl-D) ended it before
// anything of it was typed, which an empty line (Enter alone) is not.
bool ConsoleReadLineOrEnd(std::string& line);

// The console in a window from here on: what is written to the console goes to text as
// well (cleared first), which backend shows on view while graphics mode is off; the text
// phases' keys are the window's and standard input's, and only a closed window ends them.
// nullptr: the terminal alone again.
void SetConsoleWindow(TextScreen* text, Screen* view, const VideoBackend* backend);
// Graphics mode has the window (false) or has given it back (true), with the text screen
// cleared as setting the text mode again clears it.
void ShowConsoleWindow(bool shown);
// True while the console's window shows the text phase.
bool ConsoleInWindow();
