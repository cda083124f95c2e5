// Text files and devices (PRN, LPT1, CON, NUL): lines written with CR LF, read back.
#pragma once

#include <string>

struct TextFile {
  int Fd = -1;
  int Kind = 0;    // file, printer, console or null device
  int Child = -1;  // process id of a printer command
  std::string Host;
  std::string ReadAhead;  // bytes read but not yet taken by ReadLine
  bool AtEnd = false;
};
void CreateText(const std::string& dosPath, TextFile& file);  // overwrites
void OpenTextRead(const std::string& dosPath, TextFile& file);
bool ReadLine(TextFile& file, std::string& line);         // false at the end of the file
void WriteLine(TextFile& file, const std::string& line);  // CR LF after it, flushed
void WriteChar(TextFile& file, char c);
bool TextEof(TextFile& file);
void CloseText(TextFile& file);
void EraseFile(const std::string& dosPath);
