// State and helpers shared by the files of the DOS services; nothing outside platform/dos
// includes this. The state lives for the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos/drives.h"
#include "platform/dos/exit.h"
#include "platform/dos/keyboard.h"

// A mapped drive: its host folder and its current directory.
struct DriveState {
  char Letter = 'C';
  std::string Host;  // absolute, links resolved, no trailing slash except for "/"
  std::string Dir;   // current directory below the root in DOS form: "" or "\A\B"
};

struct DosState {
  std::vector<DriveState> Drives;  // in alphabetical order of their letters
  char Current = 'C';
  std::string Printer = "|lp";
  uint32_t MemorySize = 600000;
  uint32_t MemoryUsed = 0;
  std::vector<std::unique_ptr<uint8_t[]>> Blocks;  // every block handed out, never freed
  ExitProc Hook = nullptr;
  bool Halting = false;
};
DosState& Dos();

// Checks the signal flag and ends the program (130 or 143) when a signal came.
void CheckSignals();
// Keyboard side of every end: the terminal back in the mode it had at start.
void RestoreTerminal();
// Writes all of text to a descriptor, ignoring every failure (the console).
void WriteAll(int fd, const char* text, size_t size);
// Monotonic time in nanoseconds (read through the vDSO: no system call).
int64_t MonotonicNs();

// ---- Keyboard. ----
extern const KeySource InputKeys;  // standard input, the source when nothing replaces it
// The text phases with the console in a window: its keys and standard input's; and the key
// script's tokens with the window's keys dropped.
extern const KeySource ConsoleKeys;
extern const KeySource ScriptedConsoleKeys;
const KeySource& KeysInForce();
bool TakeTypedKey(uint8_t& code);  // the next key waiting, if one is
bool PeekTypedKey(uint8_t& code);  // the same, left waiting
void ForgetInputEnd();             // standard input is read again (a new key script)
void TypeScriptToken();            // types the key script's next token, if one is left
bool ScriptUsedUp();
// The console's window shows the text phase (true) or not: its keys come in or not.
void SetKeyConsole(bool shown);
// A line typed on standard input (the console not in a window); false when the input ended
// before anything of it was typed.
bool InputReadLine(std::string& line);
// Draws the console's text screen again when it changed or the cursor blinks, and takes
// the window's events; nothing unless the console's window shows the text phase. A window
// closed then ends the program as a wait with no more keys does.
void RefreshConsole();

// ---- Names and listings. ----
// One entry of a host directory as DOS sees it.
struct DirEntry {
  std::string Host;   // the host name
  std::string Short;  // the 8.3 name: the host name upper-cased, or its alias
  uint8_t Attr = 0;
  std::string Path;  // the host path it leads to (a link's target, resolved)
};
// A host folder's listing, shared by every lookup while the folder stays unchanged.
struct Listing {
  std::vector<DirEntry> Entries;                    // in listing order
  std::vector<HostId> Ids;                          // what each entry leads to
  std::unordered_map<std::string, size_t> ByShort;  // 8.3 name -> entry
  std::unordered_map<std::string, size_t> ByHost;   // host name upper-cased -> first entry
};
using ListingRef = std::shared_ptr<const Listing>;
std::string UpperAscii(const std::string& s);
bool IsShortName(const std::string& name);
// Gives every entry its 8.3 name; entries are in listing order.
void AssignShortNames(std::vector<DirEntry>& entries);
// The DOS name a created file gets: upper case, base cut to 8, extension to 3; empty when
// the name holds a character DOS refuses in a file name.
std::string CreatedName(const std::string& name);
// DOS wildcard match of a pattern (a last path component) against an 8.3 name.
bool MatchPattern(const std::string& pattern, const std::string& shortName);
bool HasWildcards(const std::string& s);
// True when path is root or lies below it, compared by whole components.
bool InsideFolder(const std::string& root, const std::string& path);
// Lists a host folder of the drive whose host folder is root: regular files and
// directories, links that stay inside root, in byte order of the host names, without "."
// and "..". Returns a DOS code: 5 also for a folder that can be listed but not searched.
// The listing is read again only when one stat shows the folder changed (modification
// time to the nanosecond, size, inode), or when it was read within 2 seconds of its last
// change.
int ListDirectory(const std::string& root, const std::string& dir, ListingRef& listing);
// The entry a path component names: its 8.3 name, else its host name without case.
const DirEntry* FindEntry(const Listing& listing, const std::string& component);
// Host folders read so far in the run (a kept listing handed out again is not a read).
uint64_t DirectoryReads();

// ---- Paths. ----
// A DOS path taken apart: the drive and the components below its root, "." and ".."
// resolved (".." at the root stays at the root).
struct DosPath {
  char Letter = 'C';
  std::vector<std::string> Parts;
};
DosPath ParseDosPath(const std::string& path);
const DriveState* FindDrive(char letter);
// Where a DOS path leads on the host.
struct Resolved {
  const DriveState* Drive = nullptr;
  std::string Host;    // the host path it leads to, links followed (code 0)
  std::string Entry;   // the entry's own host path, a link itself (code 0)
  std::string Parent;  // host folder of the last component (codes 0 and 2)
  std::string Last;    // the last component as written
  uint8_t Attr = 0;
  HostId Id;  // what Host is (code 0)
};
// 0 found, 2 the last component is missing, 3 a folder on the way is missing or no
// folder, 5 a folder on the way cannot be read, 15 the drive is not mapped.
int ResolvePath(const std::string& dosPath, Resolved& r);
// The host folder a list of components leads to from a drive's root.
int ResolveFolder(const DriveState& drive, const std::vector<std::string>& parts, size_t count,
                  std::string& host);
