// File selection and the directory walk. The walk lists directories with attribute 16
// and keeps no stack: it climbs by splitting CurrentDir and finds its place again in the
// parent's listing, so only CurrentDir and WalkRoot are needed between steps.
#include "driver/select.h"
#include "platform/dos/codes.h"
#include "platform/dos/drives.h"
#include "platform/dos/search.h"

namespace {

constexpr uint8_t AllEntries = AttrDirectory;
constexpr uint8_t PlainFiles = 0;

bool IsDirectory(const FoundEntry& e) {
  return (e.Attr & AttrDirectory) != 0;
}

// A subdirectory the walk may enter: not "." or "..", and short enough that its DOS path
// stays a whole path (a longer one would be cut into another directory's name).
bool Enterable(const std::string& parent, const FoundEntry& e) {
  return IsDirectory(e) && e.Name != "." && e.Name != ".." &&
         parent.size() + 1 + e.Name.size() <= MaxDir;
}

// The first subdirectory of dir after the entry named after (from the start when after
// is empty); empty when there is none.
std::string NextSubdir(const std::string& dir, const std::string& after) {
  SearchState state;
  FoundEntry e;
  bool passed = after.empty();
  for (int code = SearchFirst(dir + "\\*.*", AllEntries, state, e); code == DosOk;
       code = SearchNext(state, e)) {
    if (!passed) {
      passed = e.Name == after;
      continue;
    }
    if (Enterable(dir, e)) return e.Name;
  }
  return "";
}

std::string WithoutTrailingBackslash(std::string s) {
  if (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

std::string OutcomeMessage(int code) {
  switch (code) {
    case DosFileNotFound:
    case DosPathNotFound:
    case DosNoMoreEntries:
      return "File/Path not found.";
    case DosAccessDenied:
      return "Access denied.";
    default:
      return "Dos error #" + std::to_string(code) + ".";
  }
}

// The directory branch: a directory was named, or nothing matched. Returns false with
// "Not found" when no directory searched holds a match.
bool DirectoryBranch(const std::string& expanded, bool nothingFound, const std::string& defaultDir,
                     const Options& options, Search& s) {
  if (nothingFound) {
    SplitParts parts = SplitPath(expanded);
    if (parts.Ext.empty()) parts.Ext = ".wpg";
    s.FilePattern = Cut(parts.Name + parts.Ext, MaxName);
    s.CurrentDir = WithoutTrailingBackslash(parts.Dir);
    // A name that matches nothing where it was named is looked for in the default
    // directory (empty: the root of the current drive).
    if (!options.RecurseSubdirs) s.CurrentDir = Cut(defaultDir, MaxDir);
  } else {
    s.CurrentDir = Cut(expanded, MaxDir);
    s.FilePattern = "*.wpg";
  }
  s.CurrentDir = WithoutTrailingBackslash(s.CurrentDir);
  s.WalkRoot = s.CurrentDir;
  SearchCurrentDir(s);
  if (s.SearchCode != DosNoMoreEntries) return true;
  if (!options.RecurseSubdirs) return false;
  while (s.SearchCode == DosNoMoreEntries) {
    WalkNext(s);
    if (s.SearchCode != DosOk) return false;
    SearchCurrentDir(s);
  }
  return true;
}

}  // namespace

void SearchCurrentDir(Search& s) {
  s.SearchCode = SearchFirst(s.CurrentDir + "\\" + s.FilePattern, PlainFiles, s.State, s.Found);
}

bool SelectFiles(const std::string& fileSpec, const std::string& defaultDir, const Options& options,
                 Search& s, std::string& message) {
  std::string expanded = Cut(ExpandPath(fileSpec), MaxPath);
  if (expanded.size() == 3 && expanded[1] == ':' && expanded[2] == '\\') expanded += "*.wpg";
  expanded = WithoutTrailingBackslash(expanded);
  const bool wild = expanded.find_first_of("?*") != std::string::npos;
  s.SearchCode = SearchFirst(expanded, wild ? PlainFiles : AllEntries, s.State, s.Found);

  const bool nothingFound = s.SearchCode == DosNoMoreEntries;
  if (nothingFound || (s.SearchCode == DosOk && IsDirectory(s.Found))) {
    if (!DirectoryBranch(expanded, nothingFound, defaultDir, options, s)) {
      message = "Not found";
      return false;
    }
  } else if (s.SearchCode == DosOk) {
    // A plain file: it is shown first, and the search of expanded goes on in its
    // directory; FilePattern serves the directories of the walk.
    SplitParts parts = SplitPath(expanded);
    if (parts.Ext.empty()) parts.Ext = ".WPG";
    s.FilePattern = Cut(parts.Name + parts.Ext, MaxName);
    s.CurrentDir = WithoutTrailingBackslash(parts.Dir);
    s.WalkRoot = s.CurrentDir;
  }
  if (s.SearchCode == DosOk) return true;
  message = OutcomeMessage(s.SearchCode);
  return false;
}

void WalkNext(Search& s) {
  std::string sub = NextSubdir(s.CurrentDir, "");
  if (!sub.empty()) {
    s.CurrentDir = s.CurrentDir + "\\" + sub;
    s.SearchCode = DosOk;
    return;
  }
  // Climb until a directory has a next sibling. The length test keeps the climb bounded
  // even if CurrentDir were not below WalkRoot.
  while (s.CurrentDir != s.WalkRoot && s.CurrentDir.size() > s.WalkRoot.size()) {
    SplitParts parts = SplitPath(s.CurrentDir);
    const std::string last = parts.Name + parts.Ext;
    const std::string parent = WithoutTrailingBackslash(parts.Dir);
    s.CurrentDir = parent;
    sub = NextSubdir(parent, last);
    if (!sub.empty()) {
      s.CurrentDir = parent + "\\" + sub;
      s.SearchCode = DosOk;
      return;
    }
  }
  s.SearchCode = DosNoMoreEntries;
}
