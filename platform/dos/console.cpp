// Console output: text goes to standard output as it is, lines end in LF. A console that
// is gone (a closed pipe, a full disk) never fails the program. Standard error carries only
// what the host side adds to the console text.
#include "platform/dos/console.h"
#include "platform/dos/state.h"

void ConsoleWrite(const std::string& text) {
  WriteAll(1, text.data(), text.size());
}

void ConsoleWriteLine(const std::string& text) {
  std::string line = text + "\n";
  WriteAll(1, line.data(), line.size());
}

void ErrorWriteLine(const std::string& text) {
  std::string line = text + "\n";
  WriteAll(2, line.data(), line.size());
}
