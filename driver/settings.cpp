// The settings of the run (GLIMRO_* in the environment), all read and checked once, before
// anything else happens: a bad value, an empty one included, is one line on standard error
// and exit code 2.
#include "driver/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/dos/drives.h"
#include "platform/dos/exit.h"
#include "platform/dos/keyboard.h"
#include "platform/graph/graph.h"
#include "platform/video/backends.h"
#include "platform/video/keycodes.h"

namespace {

// Drives both the reading of the environment and the help from one table. LoadSettings goes
// through Rows in order and hands each row's Take the raw value or nullptr; Take stores the result
// in the one Settings being filled and tells whether it is acceptable. The first refusal goes to
// Refuse, which does not return, so a later row can rely on what an earlier one stored, as
// TakeConsole does with Video. Making the snapshot folder and writing the notice about an ignored
// adapter wait until the whole table has passed.
constexpr int BadSetting = 2;
constexpr uint32_t MaxMemory = 655360;
constexpr const char* ConsoleNames[] = {"terminal", "window", "auto"};  // GLIMRO_CONSOLE

struct NamedKey {
  const char* Name;
  uint8_t Code;
  bool Extended;  // 0 first, then Code as the scan code
};
// Matched whole and in upper case only: "esc" is no key. The GLIMRO_KEYS row lists these names by
// hand, so a key added here must be added to that text too.
constexpr NamedKey NamedKeys[] = {
    {"ESC", EscKey, false},
    {"ENTER", EnterKey, false},
    {"SPACE", SpaceKey, false},
    {"TAB", TabKey, false},
    {"BACKSPACE", BackspaceKey, false},
    {"HOME", HomeScan, true},
    {"UP", UpScan, true},
    {"PGUP", PageUpScan, true},
    {"LEFT", LeftScan, true},
    {"RIGHT", RightScan, true},
    {"END", EndScan, true},
    {"DOWN", DownScan, true},
    {"PGDN", PageDownScan, true},
    {"INS", InsertScan, true},
    {"DEL", DeleteScan, true},
    {"F1", FunctionScan(1), true},
    {"F2", FunctionScan(2), true},
    {"F3", FunctionScan(3), true},
    {"F4", FunctionScan(4), true},
    {"F5", FunctionScan(5), true},
    {"F6", FunctionScan(6), true},
    {"F7", FunctionScan(7), true},
    {"F8", FunctionScan(8), true},
    {"F9", FunctionScan(9), true},
    {"F10", FunctionScan(10), true},
};

constexpr const char* HeadlessName = "headless";

// Decimal digits alone, of a number no larger than max: leading zeros change nothing.
bool DecimalUpTo(const std::string& s, uint32_t max, uint32_t& value) {
  // Without this an empty string would pass as 0, since the loop would not run.
  if (s.empty()) return false;
  uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
    // Tested after each digit, so n is at most a 32-bit max before it is multiplied and cannot
    // overflow, however long the text. With max 255, "0256" goes 0, 2, 25, 256 and fails; value is
    // then left as it was.
    if (n > max) return false;
  }
  value = static_cast<uint32_t>(n);
  return true;
}

// Tries the three forms in turn: one printable character, # with a decimal code, then a name. An
// empty token fits none of them and fails.
bool ParseToken(const std::string& t, KeyToken& key) {
  key = KeyToken{};
  // The range starts after the space, which has to be written SPACE. A lone "#" is taken here as
  // the character itself, so the next form needs at least two characters. A digit is its character
  // too: "5" gives code 53, while "#5" gives code 5.
  if (t.size() == 1 && t[0] >= 0x21 && t[0] <= 0x7E) {
    key.Codes[0] = static_cast<uint8_t>(t[0]);
    key.Count = 1;
    return true;
  }
  if (t.size() >= 2 && t[0] == '#') {
    uint32_t code = 0;
    if (!DecimalUpTo(t.substr(1), 255, code)) return false;
    key.Codes[0] = static_cast<uint8_t>(code);
    key.Count = 1;
    return true;
  }
  for (const NamedKey& k : NamedKeys) {
    if (t != k.Name) continue;
    // An extended key takes two codes, 0 and then the scan code; a plain one takes a single code
    // and leaves the second 0.
    key.Codes[0] = k.Extended ? 0 : k.Code;
    key.Codes[1] = k.Extended ? k.Code : 0;
    key.Count = k.Extended ? 2 : 1;
    return true;
  }
  return false;
}

bool ParseDrives(const std::string& text, std::vector<DriveMap>& drives) {
  drives.clear();
  size_t i = 0;
  // With <= an empty text still gives one empty entry, and so does a trailing ';'; both are then
  // refused as too short. The last entry sets i to size + 1, which ends the loop.
  while (i <= text.size()) {
    size_t j = text.find(';', i);
    if (j == std::string::npos) j = text.size();
    std::string entry = text.substr(i, j - i);
    if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') return false;
    char letter =
        entry[0] >= 'a' && entry[0] <= 'z' ? static_cast<char>(entry[0] - 'a' + 'A') : entry[0];
    if (letter < 'A' || letter > 'Z') return false;
    // Compared after the change to upper case, so "c=/a;C=/b" is refused as a duplicate.
    for (const DriveMap& d : drives) {
      if (d.Letter == letter) return false;
    }
    char real[PATH_MAX];
    struct stat st {};
    // Skips the letter and '=' to reach the path. The map keeps the resolved absolute path, with
    // links and ".." gone, not the text as typed.
    if (!realpath(entry.c_str() + 2, real) || stat(real, &st) != 0 || !S_ISDIR(st.st_mode)) {
      return false;
    }
    drives.push_back({letter, real});
    i = j + 1;
  }
  return true;
}

// Creates a folder and the folders above it that are missing.
bool MakeFolder(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  // Parents come first, as mkdir makes one level only. The recursion stops at a path that exists,
  // at a relative name without a slash, or at the root.
  if (slash != std::string::npos && slash > 0 && !MakeFolder(path.substr(0, slash))) return false;
  // EEXIST is accepted when a folder is there now: for "a/b/" the recursion has already made
  // "a/b", so this mkdir finds it existing.
  return mkdir(path.c_str(), 0777) == 0 ||
         (errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

}  // namespace

// A comma always separates, so the comma key itself has to be written #44. On failure tokens keeps
// the keys parsed before the bad one.
bool ParseKeyScript(const std::string& text, std::vector<KeyToken>& tokens) {
  tokens.clear();
  size_t i = 0;
  while (i <= text.size()) {
    size_t j = text.find(',', i);
    if (j == std::string::npos) j = text.size();
    KeyToken key;
    if (!ParseToken(text.substr(i, j - i), key)) return false;
    tokens.push_back(key);
    i = j + 1;
  }
  return true;
}

namespace {

// How each setting is read: value is nullptr when the setting is unset; false for a bad
// value. The order of the table is the order of reading and of the help.
bool TakeDrives(const char* value, Settings& s) {
  return ParseDrives(value ? value : "C=/", s.Dos.Drives);
}

bool TakeVideo(const char* value, Settings& s) {
  if (!value) {
    s.Video = DefaultVideoBackend().Name;
    // True only when headless was fallen back on although another back end is built in. Headless
    // asked for by name leaves it false, so RunProgram then writes no notice.
    s.NoDisplay = s.Video == HeadlessName && VideoBackends().size() > 1;
    return true;
  }
  s.Video = value;
  return FindVideoBackend(value) != nullptr;
}

bool TakeDisplay(const char* value, Settings& s) {
  s.Display = value ? value : AdapterName(Adapter::Vga);
  Adapter adapter;
  // Only the name is checked here and the adapter found is dropped; RunProgram passes the name on
  // to SelectVideo.
  return FindAdapter(s.Display.c_str(), adapter);
}

bool TakeRender(const char* value, Settings& s) {
  const std::string v = value ? value : "classic";
  s.Complete = v == "complete";
  return v == "classic" || v == "complete";
}

bool TakeScale(const char* value, Settings& s) {
  s.Scale = value ? value : ScaleRuleName(ScaleRule::Sharp);
  ScaleRule rule;
  return ParseScaleRule(s.Scale.c_str(), rule);
}
// After GLIMRO_VIDEO: the console's window is the video's, and a back end without one
// cannot take it.
bool TakeConsole(const char* value, Settings& s) {
  s.Console = value ? value : "auto";
  if (std::find(std::begin(ConsoleNames), std::end(ConsoleNames), s.Console) ==
      std::end(ConsoleNames)) {
    return false;
  }
  // The pointer cannot be null: TakeVideo has already accepted the name, which is why GLIMRO_VIDEO
  // must stay above GLIMRO_CONSOLE in Rows. "auto" passes even with headless, as
  // ConsoleGoesToWindow settles it later.
  return s.Console != "window" || FindVideoBackend(s.Video.c_str())->BringsKeys;
}
// The folder itself is made once every setting is known good (LoadSettings).
bool TakeSnapshots(const char* value, Settings& s) {
  if (!value) return true;
  s.Snapshots = value;
  // A path the host cannot take is no folder; it would also make MakeFolder recurse deeply.
  return !s.Snapshots.empty() && s.Snapshots.size() < PATH_MAX;
}

bool TakeKeys(const char* value, Settings& s) {
  if (!value) return true;
  s.Dos.HasKeys = true;
  return ParseKeyScript(value, s.Dos.Keys);
}

bool TakePrinter(const char* value, Settings& s) {
  s.Dos.Printer = value ? value : "|lp";
  const std::string& v = s.Dos.Printer;
  const bool command = !v.empty() && v[0] == '|';
  // A command needs something other than spaces after the bar: "|" and "|  " are refused, "| lp"
  // is accepted.
  return !v.empty() && !(command && v.find_first_not_of(' ', 1) == std::string::npos);
}

bool TakeMemory(const char* value, Settings& s) {
  // Unset keeps the value DosConfig starts with; the 600000 in the help is separate text, so the
  // two have to be changed together.
  if (!value) return true;
  return DecimalUpTo(value, MaxMemory, s.Dos.Memory);
}

std::string VideoDefault() {
  if (VideoBackends().size() == 1) return HeadlessName;
  return std::string(VideoBackends().front()->Name) + " when a display can be opened, else " +
         HeadlessName;
}

// Each Accepts text completes the sentence "NAME must be ..." in Refuse, so it has to read well
// after those words.
const SettingRow Rows[] = {
    {"GLIMRO_DRIVES", "Drive letters over host folders",
     [] {
       return std::string(
           "entries L=/absolute/folder separated by ';', one per drive letter, each folder "
           "existing");
     },
     [] { return std::string("C=/"); }, TakeDrives},
    {"GLIMRO_VIDEO", "Where the show is drawn", [] { return VideoBackendNames(", ", " or "); },
     VideoDefault, TakeVideo},
    {"GLIMRO_DISPLAY", "The emulated adapter", [] { return AdapterNames(", ", " or "); },
     [] { return std::string(AdapterName(Adapter::Vga)); }, TakeDisplay},
    {"GLIMRO_RENDER",
     "How pictures are drawn: classic, as the PC program drew them, or complete, every record "
     "as its writer meant it on a 640 x 480 screen of square pixels and 256 colours (then "
     "GLIMRO_DISPLAY is ignored, and /M and /P have no effect)",
     [] { return std::string("classic or complete"); }, [] { return std::string("classic"); },
     TakeRender},
    {"GLIMRO_SCALE",
     "How a window or the full screen shows the screen: whole multiples of its size, the "
     "largest 4:3 area by nearest pixel, or that area with only the output pixels on an edge "
     "between two screen pixels mixed",
     [] { return ScaleRuleNames(", ", " or "); },
     [] { return std::string(ScaleRuleName(ScaleRule::Sharp)); }, TakeScale},
    {"GLIMRO_CONSOLE",
     "Where the banner, prompts, messages and the marked list appear: the terminal, or the "
     "window as an 80 x 25 text screen (auto: the window when standard input is not a "
     "terminal and the video is a window or full screen)",
     [] { return std::string("terminal, window (not with headless video) or auto"); },
     [] { return std::string("auto"); }, TakeConsole},
    {"GLIMRO_SNAPSHOTS",
     "The screen saved as 0001.png, 0002.png, ... at the start of every wait of the show",
     [] { return std::string("a folder that exists or can be made"); },
     [] { return std::string("unset"); }, TakeSnapshots},
    {"GLIMRO_KEYS", "A key script typed in place of the keyboard, one key at each wait",
     [] {
       return std::string(
           "comma-separated keys: a printable character, ESC, ENTER, SPACE, TAB, BACKSPACE, "
           "HOME, UP, PGUP, LEFT, RIGHT, END, DOWN, PGDN, INS, DEL, F1 to F10, or #0 to #255");
     },
     [] { return std::string("unset"); }, TakeKeys},
    {"GLIMRO_PRN", "The printer device PRN, where the marked list is printed",
     [] { return std::string("a file path or |command args"); }, [] { return std::string("|lp"); },
     TakePrinter},
    {"GLIMRO_MEMORY", "The free memory the emulated DOS reports",
     [] { return std::string("a decimal number from 0 to 655360"); },
     [] { return std::string("600000"); }, TakeMemory},
};

}  // namespace

std::span<const SettingRow> SettingRows() {
  return Rows;
}

namespace {

[[noreturn]] void Refuse(const SettingRow& row) {
  const std::string line = std::string(row.Name) + " must be " + row.Accepts();
  HaltWith(BadSetting, line.c_str());
}

}  // namespace

Settings LoadSettings() {
  Settings s;
  for (const SettingRow& row : Rows) {
    if (!row.Take(std::getenv(row.Name), s)) Refuse(row);
  }
  // Done and said only once every setting is known good, so that a bad one is the only
  // line and leaves nothing made on the disk.
  if (!s.Snapshots.empty() && !MakeFolder(s.Snapshots)) {
    // Found by name, so rows can move freely, but this string must match the row's name or the
    // failure would go unreported.
    for (const SettingRow& row : Rows)
      if (std::strcmp(row.Name, "GLIMRO_SNAPSHOTS") == 0) Refuse(row);
  }
  // Tests presence, not value, so even the default adapter brings the notice. A bad GLIMRO_DISPLAY
  // has already ended the run in the loop, ignored or not.
  if (s.Complete && std::getenv("GLIMRO_DISPLAY")) {
    std::fputs("GLIMRO_DISPLAY is ignored with GLIMRO_RENDER=complete\n", stderr);
  }
  return s;
}

bool ConsoleGoesToWindow(const std::string& console, const VideoBackend* video,
                         bool inputIsTerminal) {
  if (video == nullptr || !video->BringsKeys || console == "terminal") return false;
  // "auto" is what remains besides "window": it takes the window only when input is piped or
  // absent, and stays in the terminal otherwise.
  return console == "window" || !inputIsTerminal;
}
