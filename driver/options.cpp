// The option parser and the default directory. Every message goes to the console as a
// line; the caller decides how the program ends after an invalid argument.
#include "driver/options.h"
#include "platform/dos/console.h"
#include "platform/dos/drives.h"

namespace {

// The value 0 to 15, or -1 for a character that is no hex digit, which is what ends the digit loop
// in ParseSeconds.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char UpperLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void WriteUsage() {
  ConsoleWriteLine("Invalid argument");
  ConsoleWriteLine("");
  ConsoleWriteLine("Usage:  GLIMRO <file and/or path> [/S] [/W] [/Dseconds]");
  ConsoleWriteLine("        /S   Recurse subdirs");
  ConsoleWriteLine("        /D   Change picture after x seconds");
  ConsoleWriteLine("        /W   Surpress warning messages");
  ConsoleWriteLine("");
}

}  // namespace

// value is written only on success, so a caller's preset survives a refused text.
bool ParseSeconds(const std::string& text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t magnitude = 0;
  if (i < text.size() && text[i] == '$') {
    // Counts leading zeros too, so $000000001 is refused although its value is 1. With more than 8
    // digits the shift drops the high bits, but the count then rejects the result.
    size_t digits = 0;
    for (++i; i < text.size() && HexDigit(text[i]) >= 0; ++i, ++digits) {
      magnitude = magnitude << 4 | static_cast<uint32_t>(HexDigit(text[i]));
    }
    if (digits == 0 || digits > 8) return false;
  } else {
    // Accumulated in 64 bits so that the 32-bit limit is checked digit by digit.
    uint64_t n = 0;
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
    const uint64_t limit = negative ? 2147483648u : 2147483647u;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      n = n * 10 + static_cast<uint64_t>(text[i] - '0');
      if (n > limit) return false;
    }
    if (digits == 0) return false;
    magnitude = static_cast<uint32_t>(n);
  }
  // Refuses anything left over, such as "5s" or "5 " with a blank behind it.
  if (i != text.size()) return false;
  // Two's complement negation in 32 bits: -$80000000 and -2147483648 stay in range.
  if (negative) magnitude = 0u - magnitude;
  // The top bit becomes the sign, so $FFFFFFFF gives -1.
  value = static_cast<int32_t>(magnitude);
  return true;
}

// Options are set as they are read, so those before an invalid argument stay changed when it
// returns false.
bool ParseOptions(const std::vector<std::string>& params, Options& options, size_t* invalid) {
  for (size_t i = 0; i < params.size(); ++i) {
    const std::string param = Cut(params[i], MaxPath);
    // Set before the checks, so it holds the failing index at either return of false. After
    // success it is merely the last index and means nothing.
    if (invalid) *invalid = i;
    if (param.size() < 2) {
      WriteUsage();
      return false;
    }
    // The first character is not looked at, and letters after the second matter only for D.
    switch (UpperLetter(param[1])) {
      case 'S':
        options.RecurseSubdirs = true;
        break;
      case 'W':
        options.ShowWarnings = false;
        break;
      case 'M':
        options.MonoBitmaps = true;
        break;
      case 'P':
        options.LoadPalette = true;
        break;
      case 'D': {
        int32_t seconds = 0;
        // A bare "/D" leaves an empty text, which has no digits and fails. That, a malformed
        // number and an explicit 0 all give the message and 0 seconds, yet parsing goes on; -1
        // passes.
        if (!ParseSeconds(param.substr(2), seconds) || seconds == 0) {
          ConsoleWriteLine("");
          ConsoleWriteLine("Invalid number of seconds");
          seconds = 0;
        }
        options.AdvanceSeconds = seconds;
        break;
      }
      default:
        WriteUsage();
        return false;
    }
  }
  return true;
}

// Both " C:\PICS" and "C:\PICS\" give "C:\PICS\", while a lone blank or backslash gives an empty
// string.
std::string MakeDefaultDir(const std::string& value) {
  std::string dir = Cut(value, MaxPath);
  if (!dir.empty() && dir.front() == ' ') dir.erase(0, 1);
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  // Cut again because the added backslash can exceed MaxPath; a value already at full length then
  // ends without one.
  if (!dir.empty()) dir = Cut(dir + "\\", MaxPath);
  return dir;
}
