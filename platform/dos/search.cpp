// Directory search: the matches of a pattern in one directory, taken from its listing,
// in the listing's order, with "." and ".." first in a subdirectory.
#include "platform/dos/search.h"
#include "platform/dos/codes.h"
#include "platform/dos/state.h"

namespace {

// Which entries a search attribute returns: plain files always, directories with bit 16,
// hidden entries only with bit 2.
bool Wanted(uint8_t entryAttr, uint8_t mask) {
  if ((entryAttr & AttrDirectory) && !(mask & AttrDirectory)) return false;
  if ((entryAttr & AttrHidden) && !(mask & AttrHidden)) return false;
  return true;
}

}  // namespace

int SearchFirst(const std::string& pattern, uint8_t attr, SearchState& search, FoundEntry& found) {
  search = SearchState{};
  DosPath p = ParseDosPath(pattern);
  const DriveState* drive = FindDrive(p.Letter);
  if (!drive) return DosInvalidDrive;
  // A pattern naming a drive's root, or ending in a separator, names no entry.
  bool endsInFolder =
      pattern.empty() || pattern.back() == '\\' || pattern.back() == '/' || pattern.back() == ':';
  if (p.Parts.empty() || endsInFolder) {
    int code = DosOk;
    if (!p.Parts.empty()) {
      std::string host;
      code = ResolveFolder(*drive, p.Parts, p.Parts.size(), host);
    }
    return code == DosOk ? DosNoMoreEntries : code;
  }
  std::string host;
  int code = ResolveFolder(*drive, p.Parts, p.Parts.size() - 1, host);
  if (code != DosOk) return code;
  std::vector<DirEntry> entries;
  code = ListDirectory(drive->Host, host, entries);
  if (code != DosOk) return code;
  const std::string& name = p.Parts.back();
  const bool exact = !HasWildcards(name);
  if (p.Parts.size() > 1 && (attr & AttrDirectory)) {
    for (const char* dots : {".", ".."}) {
      if (MatchPattern(name, dots)) search.Entries.push_back({dots, AttrDirectory});
    }
  }
  // A plain name names one entry, as a path component does: by its 8.3 name, or failing
  // that by its host name. Only a name that names none is matched as a DOS search matches
  // it, cut to 8.3.
  if (const DirEntry* e = exact ? FindEntry(entries, name) : nullptr) {
    if (Wanted(e->Attr, attr)) search.Entries.push_back({e->Short, e->Attr});
    return SearchNext(search, found);
  }
  for (const DirEntry& e : entries) {
    if (Wanted(e.Attr, attr) && MatchPattern(name, e.Short)) {
      search.Entries.push_back({e.Short, e.Attr});
    }
  }
  return SearchNext(search, found);
}

int SearchNext(SearchState& search, FoundEntry& found) {
  CheckSignals();
  if (search.Next >= search.Entries.size()) return DosNoMoreEntries;
  found = search.Entries[search.Next++];
  return DosOk;
}
