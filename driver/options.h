// The run's options, read once from parameters 2 and later, and the default directory
// taken from the environment. Both are filled at start-up and read-only afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The options ParseOptions takes, as the help and the hint after an invalid one name them.
constexpr const char* OptionNames = "/S, /W, /Dseconds, /M and /P";

// Lives for the run; filled by ParseOptions before the file selection, then passed const.
struct Options {
  bool RecurseSubdirs = false;      // /S
  bool ShowWarnings = true;         // /W clears it
  int32_t AdvanceSeconds = 200000;  // /D: more than a day, so only a key ends a wait
  bool MonoBitmaps = false;         // /M
  bool LoadPalette = false;         // /P
};

// The number after /D: blanks, an optional sign, then decimal digits (within 32 bits) or
// "$" and 1 to 8 hex digits (32-bit two's complement); nothing may follow.
bool ParseSeconds(const std::string& text, int32_t& value);
// Reads the options from the given parameters (the command line's second and later),
// writing "Invalid number of seconds" for a bad /D. Returns false at the first invalid
// argument, after writing the usage text, with its index in invalid when that is given;
// later parameters are not looked at.
bool ParseOptions(const std::vector<std::string>& params, Options& options,
                  size_t* invalid = nullptr);
// DefaultDir from the value of "wpg": one leading blank and one trailing backslash
// dropped, then a backslash appended unless it is empty.
std::string MakeDefaultDir(const std::string& value);
