// The DOS, BIOS, keyboard and timer services the viewer calls, provided on the host:
// mapped drives over host folders, 8.3 names, directory search, files and devices,
// the console, the keyboard (terminal, pipe, window or key script), the clock, the exit
// chain and the one path for input/output errors.
// Services answer with DOS codes; only input/output errors end the program, through IoError.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Screen;
struct VideoBackend;

// DOS result codes the callers test.
constexpr int DosOk = 0;
constexpr int DosFileNotFound = 2;
constexpr int DosPathNotFound = 3;
constexpr int DosAccessDenied = 5;
constexpr int DosInvalidDrive = 15;
constexpr int DosNoMoreEntries = 18;

constexpr uint8_t AttrReadOnly = 1;
constexpr uint8_t AttrHidden = 2;
constexpr uint8_t AttrDirectory = 16;

// Fixed string lengths of the system; strings are cut on assignment.
constexpr size_t MaxPath = 79;
constexpr size_t MaxDir = 67;
constexpr size_t MaxName = 12;
std::string Cut(const std::string& s, size_t max);

// ---- Settings (GLIMRO_*): read and checked once, before anything else happens. ----
// One token of a key script: a single code, or 0 and a scan code for an extended key.
struct KeyToken {
  uint8_t Codes[2] = {};
  uint8_t Count = 0;
};
struct DriveMap {
  char Letter;       // 'A' to 'Z'
  std::string Host;  // absolute host folder, links resolved
};
struct Settings {
  std::vector<DriveMap> Drives;  // GLIMRO_DRIVES, default C=/
  std::string Video;             // GLIMRO_VIDEO: fullscreen, window or headless
  std::string Display;           // GLIMRO_DISPLAY: vga, mcga, ega, cga, herc
  std::string Snapshots;         // GLIMRO_SNAPSHOTS: folder, empty when unset
  bool HasKeys = false;          // GLIMRO_KEYS set
  std::vector<KeyToken> Keys;    // the key script, one entry per token
  std::string Printer;           // GLIMRO_PRN: a path, or "|command args"
  uint32_t Memory = 600000;      // GLIMRO_MEMORY
};
// Reads the environment; a bad value writes one line naming the setting and what it
// accepts to standard error and ends with exit code 2.
Settings LoadSettings();
// Parses one key script; false when it is not a valid script.
bool ParseKeyScript(const std::string& text, std::vector<KeyToken>& tokens);

// ---- Start of the run. ----
// First thing in main: closed standard descriptors become /dev/null, SIGPIPE is ignored,
// SIGINT and SIGTERM only set a flag that every wait, poll and read looks at.
void InitDos();
// After LoadSettings: the drives (InitDrives), the memory size, the printer and the key script.
void StartDos(const Settings& settings);

// ---- The exit chain and ends of the program. ----
using ExitProc = void (*)();
// Installs a hook run at every end; returns the one it replaces, which the hook calls.
ExitProc InstallExitHook(ExitProc hook);
[[noreturn]] void Halt(int code);  // runs the exit chain, restores the terminal, exits
// "I/O error N: text" on standard error after the exit chain, exit code N.
[[noreturn]] void IoError(int code);
const char* IoErrorText(int code);
// The I/O error code for an errno value of a failed read (writing false) or write.
int IoCode(int err, bool writing);

// ---- Drives, paths and names. ----
// Sets up the drive mapping and the current drive and directory from the working directory.
void InitDrives(const Settings& settings);
std::string ExpandPath(const std::string& path);  // full DOS path, upper case
struct SplitParts {
  std::string Dir;   // up to the last backslash or colon, at most 67 characters
  std::string Name;  // up to the next point, at most 8
  std::string Ext;   // the rest, at most 4, point included
};
SplitParts SplitPath(const std::string& path);
// The DOS form of an absolute host path lying under a mapped drive ("C:\PICS\CAT~1.WPG"):
// the drive whose host folder is the longest to hold it, then the 8.3 name of every
// component as the drive lists it. False when no drive holds it or a component is not
// listed there (missing, a FIFO, a link leaving the drive). Nothing is cut.
bool DosFormOfHostPath(const std::string& host, std::string& dos);
// The host path for a DOS path, or the DOS code why there is none. Never leaves the drives.
int HostPath(const std::string& dosPath, std::string& host);
std::string EnvValue(const std::string& name);  // looked up in upper case

// ---- Directory search. ----
struct FoundEntry {
  std::string Name;  // 8.3 name, at most 12 characters, upper case
  uint8_t Attr = 0;
};
// One search in progress (DOS keeps it in the program's transfer area).
struct SearchState {
  std::vector<FoundEntry> Entries;  // the matches, in the directory's own order
  size_t Next = 0;
};
int SearchFirst(const std::string& pattern, uint8_t attr, SearchState& search, FoundEntry& found);
int SearchNext(SearchState& search, FoundEntry& found);

// ---- Memory. ----
// DOS memory allocator over GLIMRO_MEMORY. On success block points at the new block;
// on refusal value is the largest free block in bytes (kept to 16 bits).
bool AllocBlock(uint16_t size, uint8_t*& block, uint16_t& value);
// Tests: the free memory in bytes (as GLIMRO_MEMORY), all of it free again, and an injected
// refusal of every request after the next count successful ones (-1: none).
void SetFreeMemory(uint32_t bytes);
void RefuseAllocAfter(int count);

// ---- Files of bytes. ----
struct ByteFile {
  int Fd = -1;
  const uint8_t* Memory = nullptr;  // an in-memory file (tests, fuzzing), when Fd is -1
  uint64_t MemorySize = 0;
  uint64_t Position = 0;
  int FailReadAfter = -1;  // tests: the Nth block read fails with a read error
};
bool OpenByteFile(const std::string& dosPath, ByteFile& file);  // for reading only
void OpenMemoryFile(const uint8_t* bytes, uint64_t size, ByteFile& file);
uint32_t BlockRead(ByteFile& file, uint8_t* buffer, uint32_t count);  // short at the end
void SeekFile(ByteFile& file, uint64_t position);
uint64_t FilePos(const ByteFile& file);
void CloseByteFile(ByteFile& file);

// ---- Text files and devices (PRN, LPT1, CON, NUL). ----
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

// ---- Console. ----
void ConsoleWrite(const std::string& text);      // no line end
void ConsoleWriteLine(const std::string& text);  // LF after it
std::string ConsoleReadLine();                   // at most 79 characters; empty at the end

// ---- Keyboard, clock and waits. ----
// Where keys come from; tests replace Source and Clock.
struct Keyboard {
  Screen* Window = nullptr;  // set while a window back end is up
  const VideoBackend* Backend = nullptr;
  bool (*Source)(uint8_t& code) = nullptr;  // tests: a scripted key source
  int32_t (*Clock)() = nullptr;             // tests: a fake SecondsOfDay
  int Input = 0;                            // descriptor of keys and typed lines
};
Keyboard& Keys();  // the run's keyboard
bool KeyWaiting();
uint8_t GetKey();
// Types the key script's next token, if there is one; called at the start of every wait.
void TypeScriptedKey();
// True when no key can ever come (script used up, input ended, no window): a wait that
// no time limit ends then ends the program with "No more keys." and exit code 124.
bool NoMoreKeys();
[[noreturn]] void EndNoMoreKeys();
int32_t SecondsOfDay();
void Pause(int milliseconds);
void SleepStep();  // one short sleep of a wait (about 10 ms), checking signals
void DisableBlink();
// Replaces the key script (tests; StartDos sets the one of GLIMRO_KEYS) and empties the
// keys already typed.
void SetKeyScript(bool hasScript, const std::vector<KeyToken>& tokens);
bool SignalPending();  // SIGINT or SIGTERM came: the caller's next poll ends the program
