// File selection and the directory walk. The walk lists directories with attribute 16
// and climbs by splitting CurrentDir, finding its place again in the parent's listing, as
// a walk that keeps no stack does; the one thing it keeps is the host identity of each
// folder on its path, so that a loop of links is not followed.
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

HostId IdentityOf(const std::string& dir) {
  HostId id;
  FolderIdentity(dir + "\\", id);  // a folder gone stays in the trail as no folder
  return id;
}

bool OnTrail(const Search& s, const HostId& id) {
  for (const HostId& t : s.Trail) {
    if (t == id) return true;
  }
  return false;
}

// The trail from WalkRoot to CurrentDir, worked out again when something other than the
// walk has set CurrentDir (the selection, a test).
void FollowTrail(Search& s) {
  if (!s.Trail.empty() && s.TrailDir == s.CurrentDir) return;
  s.Trail.assign(1, IdentityOf(s.WalkRoot));
  if (s.CurrentDir.size() > s.WalkRoot.size() + 1) {
    const std::string below = s.CurrentDir.substr(s.WalkRoot.size() + 1);
    size_t i = 0;
    while (i <= below.size()) {
      size_t j = below.find('\\', i);
      if (j == std::string::npos) j = below.size();
      s.Trail.push_back(IdentityOf(s.CurrentDir.substr(0, s.WalkRoot.size() + 1 + j)));
      i = j + 1;
    }
  }
  s.TrailDir = s.CurrentDir;
}

// Enters the first subdirectory of dir after the entry named after (from the start when
// after is empty) that the walk may enter; false when there is none.
bool Descend(Search& s, const std::string& dir, const std::string& after) {
  SearchState state;
  FoundEntry e;
  const std::string pattern = dir + "\\*.*";
  int code = after.empty() ? SearchFirst(pattern, AllEntries, state, e)
                           : SearchAfter(pattern, AllEntries, after, state, e);
  for (; code == DosOk; code = SearchNext(state, e)) {
    if (!Enterable(dir, e)) continue;
    const std::string sub = dir + "\\" + e.Name;
    const HostId id = IdentityOf(sub);
    if (id != HostId{} && OnTrail(s, id)) continue;  // already on the path: a loop of links
    s.CurrentDir = s.TrailDir = sub;
    s.Trail.push_back(id);
    s.SearchCode = DosOk;
    return true;
  }
  return false;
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

// The directory an expanded path names its last component in, without its trailing
// backslash, as long as it is: CurrentDir would be cut from it.
size_t DirectoryPartLength(const std::string& expanded) {
  const size_t cut = expanded.find_last_of("\\:");
  if (cut == std::string::npos) return 0;
  return expanded[cut] == '\\' ? cut : cut + 1;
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
    s.Looked.Moved = true;
  } else {
    s.CurrentDir = Cut(expanded, MaxDir);
    s.FilePattern = "*.wpg";
  }
  s.CurrentDir = WithoutTrailingBackslash(s.CurrentDir);
  s.WalkRoot = s.CurrentDir;
  SearchCurrentDir(s);
  ++s.Looked.Folders;
  // Found, or the starting folder itself cannot be searched.
  if (s.SearchCode != DosNoMoreEntries) return true;
  if (!options.RecurseSubdirs) return false;
  do {
    WalkNext(s);
    if (s.SearchCode != DosOk) return false;
    SearchCurrentDir(s);
    ++s.Looked.Folders;
    // A subfolder that cannot be searched is passed over, as the show's walk does.
    if (s.SearchCode != DosOk && s.SearchCode != DosNoMoreEntries) ++s.Looked.PassedOver;
  } while (s.SearchCode != DosOk);
  return true;
}

}  // namespace

void SearchCurrentDir(Search& s) {
  s.SearchCode = SearchFirst(s.CurrentDir + "\\" + s.FilePattern, PlainFiles, s.State, s.Found);
}

bool SelectFiles(const std::string& fileSpec, const std::string& defaultDir, const Options& options,
                 Search& s, std::string& message) {
  const std::string whole = ExpandPath(fileSpec);
  std::string expanded = Cut(whole, MaxPath);
  if (expanded.size() == 3 && expanded[1] == ':' && expanded[2] == '\\') expanded += "*.wpg";
  expanded = WithoutTrailingBackslash(expanded);
  s.Looked = Lookup{};
  s.Looked.Expanded = expanded;
  s.Looked.Uncut = whole.size();
  s.Trail.clear();  // a new walk: its trail begins at its own root
  const bool wild = expanded.find_first_of("?*") != std::string::npos;
  // A directory part longer than DOS paths go names no directory: cutting it would name
  // another one.
  if (DirectoryPartLength(expanded) > MaxDir) {
    s.Looked.TooDeep = true;
    s.SearchCode = DosPathNotFound;
  } else {
    s.SearchCode = SearchFirst(expanded, wild ? PlainFiles : AllEntries, s.State, s.Found);
    if (s.SearchCode == DosOk && IsDirectory(s.Found) && expanded.size() > MaxDir) {
      s.Looked.TooDeep = true;
      s.SearchCode = DosPathNotFound;
    }
  }
  s.Looked.FirstCode = s.SearchCode;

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
  FollowTrail(s);
  if (Descend(s, s.CurrentDir, "")) return;
  // Climb until a directory has a next sibling. The length test keeps the climb bounded
  // even if CurrentDir were not below WalkRoot.
  while (s.CurrentDir != s.WalkRoot && s.CurrentDir.size() > s.WalkRoot.size()) {
    SplitParts parts = SplitPath(s.CurrentDir);
    const std::string last = parts.Name + parts.Ext;
    const std::string parent = WithoutTrailingBackslash(parts.Dir);
    s.CurrentDir = s.TrailDir = parent;
    if (s.Trail.size() > 1) s.Trail.pop_back();
    if (Descend(s, parent, last)) return;
  }
  s.SearchCode = DosNoMoreEntries;
}
