// Directory search: the 8.3 names a pattern matches, one at a time, with their attributes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

constexpr uint8_t AttrReadOnly = 1;
constexpr uint8_t AttrHidden = 2;
constexpr uint8_t AttrDirectory = 16;

struct FoundEntry {
  std::string Name;  // 8.3 name, at most 12 characters, upper case
  uint8_t Attr = 0;
};
struct Listing;
// One search in progress (DOS keeps it in the program's transfer area): the folder's
// listing as it was when the search began, and the place reached in it.
struct SearchState {
  std::shared_ptr<const Listing> From;  // none: nothing (more) to find
  std::string Pattern;                  // the last component of the searched path
  uint8_t Attr = 0;
  bool Exact = false;  // the pattern named one entry, which alone is given
  int Dots = 0;        // how many of "." and ".." are still to come (2, 1 or 0)
  size_t Next = 0;     // the next entry of the listing to look at
  size_t End = 0;      // one past the last entry to look at
};
// DosOk and the first match, or the DOS code why there is none.
int SearchFirst(const std::string& pattern, uint8_t attr, SearchState& search, FoundEntry& found);
int SearchNext(SearchState& search, FoundEntry& found);
// SearchFirst, but the search begins after the entry named after (an 8.3 name the same
// search gives): DosNoMoreEntries when the folder holds no such entry. A walk finds its
// place again in a parent folder this way, at the cost of one lookup.
int SearchAfter(const std::string& pattern, uint8_t attr, const std::string& after,
                SearchState& search, FoundEntry& found);
