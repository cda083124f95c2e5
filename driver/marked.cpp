// The marks appended to MarkFile during the show, and the list of marked files after it:
// the names are listed, written to a printer or a file when the user asks, and MarkFile is
// erased.
#include "driver/run.h"
#include "platform/dos/console.h"
#include "platform/dos/drives.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/text.h"

namespace {

constexpr char FormFeed = 12;

uint8_t Upper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

void PrintList() {
  ConsoleWrite("Enter file or device (files will be overwritten) [enter=PRN]: ");
  std::string listLine;
  // Only Enter means PRN: an input that has ended answers nothing, as at the question.
  if (!ConsoleReadLineOrEnd(listLine)) EndNoMoreKeys();
  listLine = Cut(listLine, MaxPath);
  if (listLine.empty()) listLine = "PRN";
  TextFile printFile;
  CreateText(listLine, printFile);
  TextFile marks;
  OpenTextRead(MarkFileName, marks);
  while (ReadLine(marks, listLine)) WriteLine(printFile, Cut(listLine, MaxPath));
  WriteChar(printFile, FormFeed);
  CloseText(marks);
  CloseText(printFile);
}

}  // namespace

void AppendMark(Run& run, const std::string& name) {
  if (!run.AnyMarked) {
    CreateText(MarkFileName, run.MarkFile);
    run.AnyMarked = true;
  }
  // Each line is flushed as it is written, so a mark survives a killed program.
  WriteLine(run.MarkFile, run.search.CurrentDir + "\\" + name);
}

void ShowMarkedList(Run& run) {
  if (!run.AnyMarked) return;
  CloseText(run.MarkFile);
  // With /W the list is neither shown nor erased: MarkFile stays for later use.
  if (!run.options.ShowWarnings) return;

  ConsoleWriteLine("You have marked the following files: ");
  TextFile marks;
  OpenTextRead(MarkFileName, marks);
  std::string listLine;
  while (ReadLine(marks, listLine)) ConsoleWriteLine(Cut(listLine, MaxPath));
  CloseText(marks);

  // The eight backspaces leave the cursor under the Y of "Yes".
  ConsoleWrite("Do you wish to print this list? Yes (No)\b\b\b\b\b\b\b\b");
  FlushKeys();
  run.LastKey = Upper(GetKey());
  ConsoleWriteLine("");
  if (run.LastKey != 'N') PrintList();
  EraseFile(MarkFileName);
}
