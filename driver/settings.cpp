// The settings of the run (GLIMRO_* in the environment), all read and checked once, before
// anything else happens: a bad value, an empty one included, is one line on standard error
// and exit code 2.
#include "driver/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/drives.h"
#include "platform/dos/exit.h"
#include "platform/dos/keyboard.h"
#include "platform/graph/graph.h"
#include "platform/video/backends.h"
#include "platform/video/keycodes.h"

namespace {

constexpr int BadSetting = 2;
constexpr uint32_t MaxMemory = 655360;

struct NamedKey {
  const char* Name;
  uint8_t Code;
  bool Extended;  // 0 first, then Code as the scan code
};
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

[[noreturn]] void Bad(const char* name, const char* accepts) {
  std::string line = std::string(name) + " must be " + accepts;
  HaltWith(BadSetting, line.c_str());
}

bool Digits(const std::string& s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool ParseToken(const std::string& t, KeyToken& key) {
  key = KeyToken{};
  if (t.size() == 1 && t[0] >= 0x21 && t[0] <= 0x7E) {
    key.Codes[0] = static_cast<uint8_t>(t[0]);
    key.Count = 1;
    return true;
  }
  if (t.size() >= 2 && t[0] == '#') {
    std::string n = t.substr(1);
    if (!Digits(n) || std::atoi(n.c_str()) > 255) return false;
    key.Codes[0] = static_cast<uint8_t>(std::atoi(n.c_str()));
    key.Count = 1;
    return true;
  }
  for (const NamedKey& k : NamedKeys) {
    if (t != k.Name) continue;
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
  while (i <= text.size()) {
    size_t j = text.find(';', i);
    if (j == std::string::npos) j = text.size();
    std::string entry = text.substr(i, j - i);
    if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') return false;
    char letter =
        entry[0] >= 'a' && entry[0] <= 'z' ? static_cast<char>(entry[0] - 'a' + 'A') : entry[0];
    if (letter < 'A' || letter > 'Z') return false;
    for (const DriveMap& d : drives) {
      if (d.Letter == letter) return false;
    }
    char real[PATH_MAX];
    struct stat st {};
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
  if (slash != std::string::npos && slash > 0 && !MakeFolder(path.substr(0, slash))) return false;
  return mkdir(path.c_str(), 0777) == 0 ||
         (errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

}  // namespace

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

Settings LoadSettings() {
  Settings s;
  auto get = [](const char* name, std::string& value) {
    const char* v = std::getenv(name);
    if (!v) return false;
    value = v;
    return true;
  };
  std::string v;
  if (!get("GLIMRO_DRIVES", v)) v = "C=/";
  if (!ParseDrives(v, s.Dos.Drives)) {
    Bad("GLIMRO_DRIVES",
        "entries L=/absolute/folder separated by ';', one per drive letter, each folder existing");
  }
  if (get("GLIMRO_VIDEO", v)) {
    if (FindVideoBackend(v.c_str()) == nullptr) {
      Bad("GLIMRO_VIDEO", VideoBackendNames(", ", " or ").c_str());
    }
    s.Video = v;
  } else {
    s.Video = DefaultVideoBackend().Name;
  }
  s.Display = AdapterName(Adapter::Vga);
  if (get("GLIMRO_DISPLAY", v)) {
    Adapter adapter;
    if (!FindAdapter(v.c_str(), adapter)) Bad("GLIMRO_DISPLAY", AdapterNames(", ", " or ").c_str());
    s.Display = v;
  }
  if (get("GLIMRO_RENDER", v)) {
    if (v != "classic" && v != "complete") Bad("GLIMRO_RENDER", "classic or complete");
    s.Complete = v == "complete";
  }
  if (s.Complete && get("GLIMRO_DISPLAY", v))
    std::fputs("GLIMRO_DISPLAY is ignored with GLIMRO_RENDER=complete\n", stderr);
  if (get("GLIMRO_SNAPSHOTS", v)) {
    if (v.empty() || !MakeFolder(v)) Bad("GLIMRO_SNAPSHOTS", "a folder that exists or can be made");
    s.Snapshots = v;
  }
  if (get("GLIMRO_KEYS", v)) {
    if (!ParseKeyScript(v, s.Dos.Keys)) {
      Bad("GLIMRO_KEYS",
          "comma-separated keys: a printable character, ESC, ENTER, SPACE, TAB, BACKSPACE, "
          "HOME, UP, PGUP, LEFT, RIGHT, END, DOWN, PGDN, INS, DEL, F1 to F10, or #0 to #255");
    }
    s.Dos.HasKeys = true;
  }
  s.Dos.Printer = "|lp";
  if (get("GLIMRO_PRN", v)) {
    bool command = !v.empty() && v[0] == '|';
    if (v.empty() || (command && v.find_first_not_of(' ', 1) == std::string::npos)) {
      Bad("GLIMRO_PRN", "a file path or |command args");
    }
    s.Dos.Printer = v;
  }
  if (get("GLIMRO_MEMORY", v)) {
    if (!Digits(v) || std::strtoul(v.c_str(), nullptr, 10) > MaxMemory) {
      Bad("GLIMRO_MEMORY", "a decimal number from 0 to 655360");
    }
    s.Dos.Memory = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
  }
  return s;
}
