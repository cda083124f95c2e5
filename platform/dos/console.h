// Console output, and lines typed on standard input.
#pragma once

#include <string>

void ConsoleWrite(const std::string& text);      // no line end
void ConsoleWriteLine(const std::string& text);  // LF after it
void ErrorWriteLine(const std::string& text);    // on standard error, LF after it
std::string ConsoleReadLine();                   // at most 79 characters; empty at the end
// The same line; false when standard input (or a terminal's Ctrl-D) ended it before
// anything of it was typed, which an empty line (Enter alone) is not.
bool ConsoleReadLineOrEnd(std::string& line);
