// Directory search: the 8.3 names a pattern matches, one at a time, with their attributes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t AttrReadOnly = 1;
constexpr uint8_t AttrHidden = 2;
constexpr uint8_t AttrDirectory = 16;

struct FoundEntry {
  std::string Name;  // 8.3 name, at most 12 characters, upper case
  uint8_t Attr = 0;
};
// One search in progress (DOS keeps it in the program's transfer area).
struct SearchState {
  std::vector<FoundEntry> Entries;  // the matches, in the directory's own order
  size_t Next = 0;
};
// DosOk and the first match, or the DOS code why there is none.
int SearchFirst(const std::string& pattern, uint8_t attr, SearchState& search, FoundEntry& found);
int SearchNext(SearchState& search, FoundEntry& found);
