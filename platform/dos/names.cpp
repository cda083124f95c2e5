// The one 8.3 name rule: which host names are shown as they are, the alias every other
// name gets, and DOS wildcard matching on the result. The listing order decides the alias
// numbers, so the rule runs once per listing, over all of it.
#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/dos/state.h"

namespace {

bool ShortChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return c != 0 && std::strchr("!#$%&'()-@^_{}~", c) != nullptr;
}

bool ShortField(const std::string& s, size_t min, size_t max) {
  if (s.size() < min || s.size() > max) return false;
  for (char c : s) {
    if (!ShortChar(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Blanks and dots go, characters DOS does not allow become '_', letters go upper case.
std::string AliasField(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '.') continue;
    out += ShortChar(static_cast<unsigned char>(c)) ? c : '_';
  }
  return UpperAscii(out);
}

// The 11-character form a name or pattern takes in a DOS search: name and extension
// padded with blanks, '*' filling the rest of its field with '?'.
void FieldTemplate(const std::string& s, size_t width, char* out) {
  size_t i = 0;
  for (char c : s) {
    if (i == width) break;
    if (c == '*') {
      while (i < width) out[i++] = '?';
      break;
    }
    out[i++] = c;
  }
  while (i < width) out[i++] = ' ';
}

void NameTemplate(const std::string& name, char* out) {
  size_t dot = name.find('.');
  FieldTemplate(name.substr(0, dot), 8, out);
  FieldTemplate(dot == std::string::npos ? "" : name.substr(dot + 1), 3, out + 8);
}

}  // namespace

std::string UpperAscii(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool HasWildcards(const std::string& s) {
  return s.find_first_of("*?") != std::string::npos;
}

bool IsShortName(const std::string& name) {
  size_t dot = name.find('.');
  if (dot == std::string::npos) return ShortField(name, 1, 8);
  return ShortField(name.substr(0, dot), 1, 8) && ShortField(name.substr(dot + 1), 1, 3);
}

void AssignShortNames(std::vector<DirEntry>& entries) {
  std::set<std::string> taken;
  std::unordered_map<std::string, int> tried;  // the last alias number given, by what it cuts
  std::vector<bool> real(entries.size(), false);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!IsShortName(entries[i].Host)) continue;
    std::string upper = UpperAscii(entries[i].Host);
    if (!taken.insert(upper).second) continue;  // an earlier entry has this name
    entries[i].Short = upper;
    real[i] = true;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (real[i]) continue;
    const std::string& host = entries[i].Host;
    size_t dot = host.rfind('.');
    if (dot == 0) dot = std::string::npos;  // a leading dot alone starts no extension
    std::string base = AliasField(host.substr(0, dot));
    std::string ext = dot == std::string::npos ? "" : AliasField(host.substr(dot + 1));
    if (ext.size() > 3) ext.resize(3);
    if (base.empty()) base = '_';
    // An alias keeps at most 6 characters of its base, so names alike in those and in the
    // extension try the same aliases: each try begins where the last one of them ended,
    // as every alias before it is still taken.
    int& from = tried[base.substr(0, 6) + '.' + ext];
    for (int n = from + 1;; ++n) {
      std::string tail(1, '~');
      tail += std::to_string(n);
      std::string alias = base.substr(0, 8 - tail.size()) + tail;
      if (!ext.empty()) {
        alias += '.';
        alias += ext;
      }
      if (taken.insert(alias).second) {
        entries[i].Short = alias;
        from = n;
        break;
      }
    }
  }
}

std::string CreatedName(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.size() > 8) base.resize(8);
  if (ext.size() > 3) ext.resize(3);
  if (!ShortField(base, 1, 8) || !ShortField(ext, 0, 3)) return "";
  return UpperAscii(ext.empty() ? base : base + "." + ext);
}

bool MatchPattern(const std::string& pattern, const std::string& shortName) {
  std::string p = UpperAscii(pattern);
  char want[11];
  NameTemplate(p, want);
  if (shortName == "." || shortName == "..") {
    // The two directory entries answer only to a pattern matching every name.
    return p == shortName || std::string(want, 11) == std::string(11, '?');
  }
  char have[11];
  NameTemplate(shortName, have);
  for (int i = 0; i < 11; ++i) {
    if (want[i] != '?' && want[i] != have[i]) return false;
  }
  return true;
}

bool InsideFolder(const std::string& root, const std::string& path) {
  if (root == "/") return !path.empty() && path[0] == '/';
  if (path.compare(0, root.size(), root) != 0) return false;
  return path.size() == root.size() || path[root.size()] == '/';
}
