// Directory search: the matches of a pattern in one directory, taken from its listing,
// in the listing's order, with "." and ".." first in a subdirectory. The matches are
// found as SearchNext goes, so a search costs what it looks at.
#include "platform/dos/search.h"
#include "platform/dos/codes.h"
#include "platform/dos/state.h"

namespace {

constexpr const char* DotNames[] = {".", ".."};

// Which entries a search attribute returns: plain files always, directories with bit 16,
// hidden entries only with bit 2.
bool Wanted(uint8_t entryAttr, uint8_t mask) {
  if ((entryAttr & AttrDirectory) && !(mask & AttrDirectory)) return false;
  if ((entryAttr & AttrHidden) && !(mask & AttrHidden)) return false;
  return true;
}

bool Gives(const SearchState& search, const DirEntry& e) {
  return Wanted(e.Attr, search.Attr) && (search.Exact || MatchPattern(search.Pattern, e.Short));
}

// Sets the search up over the folder the pattern names entries of; DosOk, or the code why
// there is no such folder. A pattern naming a drive's root, or ending in a separator,
// names no entry: the search then has nothing to give.
int Begin(const std::string& pattern, uint8_t attr, SearchState& search) {
  search = SearchState{};
  DosPath p = ParseDosPath(pattern);
  const DriveState* drive = FindDrive(p.Letter);
  if (!drive) return DosInvalidDrive;
  bool endsInFolder =
      pattern.empty() || pattern.back() == '\\' || pattern.back() == '/' || pattern.back() == ':';
  if (p.Parts.empty() || endsInFolder) {
    if (p.Parts.empty()) return DosOk;
    std::string host;
    return ResolveFolder(*drive, p.Parts, p.Parts.size(), host);
  }
  std::string host;
  int code = ResolveFolder(*drive, p.Parts, p.Parts.size() - 1, host);
  if (code != DosOk) return code;
  ListingRef listing;
  code = ListDirectory(drive->Host, host, listing);
  if (code != DosOk) return code;
  search.From = listing;
  search.Pattern = p.Parts.back();
  search.Attr = attr;
  search.End = listing->Entries.size();
  // The last part is never "." or "..", which ParseDosPath resolves: the two directory
  // entries come together, for a pattern that matches every name.
  if (p.Parts.size() > 1 && (attr & AttrDirectory) && MatchPattern(search.Pattern, ".")) {
    search.Dots = 2;
  }
  // A plain name names one entry, as a path component does: by its 8.3 name, or failing
  // that by its host name. Only a name that names none is matched as a DOS search matches
  // it, cut to 8.3.
  if (!HasWildcards(search.Pattern)) {
    if (const DirEntry* e = FindEntry(*listing, search.Pattern)) {
      search.Exact = true;
      search.Next = static_cast<size_t>(e - listing->Entries.data());
      search.End = search.Next + 1;
    }
  }
  return DosOk;
}

}  // namespace

int SearchFirst(const std::string& pattern, uint8_t attr, SearchState& search, FoundEntry& found) {
  int code = Begin(pattern, attr, search);
  if (code != DosOk) return code;
  return SearchNext(search, found);
}

int SearchAfter(const std::string& pattern, uint8_t attr, const std::string& after,
                SearchState& search, FoundEntry& found) {
  int code = Begin(pattern, attr, search);
  if (code != DosOk) return code;
  if (!search.From) return DosNoMoreEntries;
  // "." and ".." come first: after one of them, the rest follows it.
  if (search.Dots == 2 && (after == DotNames[0] || after == DotNames[1])) {
    search.Dots = after == DotNames[0] ? 1 : 0;
    return SearchNext(search, found);
  }
  // The entry must be one this search gives, as it would be met going through it.
  const auto it = search.From->ByShort.find(after);
  const bool given = it != search.From->ByShort.end() && it->second >= search.Next &&
                     it->second < search.End && Gives(search, search.From->Entries[it->second]);
  if (!given) {
    search.From.reset();
    return DosNoMoreEntries;
  }
  search.Dots = 0;
  search.Next = it->second + 1;
  return SearchNext(search, found);
}

int SearchNext(SearchState& search, FoundEntry& found) {
  CheckSignals();
  if (!search.From) return DosNoMoreEntries;
  if (search.Dots > 0) {
    found = {DotNames[2 - search.Dots--], AttrDirectory};
    return DosOk;
  }
  const std::vector<DirEntry>& entries = search.From->Entries;
  while (search.Next < search.End) {
    const DirEntry& e = entries[search.Next++];
    if (Gives(search, e)) {
      found = {e.Short, e.Attr};
      return DosOk;
    }
  }
  return DosNoMoreEntries;
}
