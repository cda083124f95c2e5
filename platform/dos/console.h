// Console output, and lines typed on standard input.
#pragma once

#include <string>

void ConsoleWrite(const std::string& text);      // no line end
void ConsoleWriteLine(const std::string& text);  // LF after it
std::string ConsoleReadLine();                   // at most 79 characters; empty at the end
