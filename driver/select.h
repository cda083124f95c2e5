// The file selection: the file specification turned into a directory and a name pattern,
// and the first file to show found; and WalkNext, the pre-order walk of the directories
// below the starting one.
#pragma once

#include <string>
#include <vector>

#include "driver/options.h"
#include "platform/dos/drives.h"
#include "platform/dos/search.h"

// What the selection looked for, kept for the line that explains a failure.
struct Lookup {
  std::string Expanded;  // the expanded file specification, searched first
  size_t Uncut = 0;      // its length before the cut to 79 characters
  int FirstCode = 0;     // the code of that first search
  bool TooDeep = false;  // its directory part is longer than DOS paths go: not searched
  bool Moved = false;    // nothing matched it: FilePattern was looked for in CurrentDir
  int Folders = 0;       // folders searched for FilePattern, the walk's included
  int PassedOver = 0;    // folders of the walk that could not be searched
};

// The directory search of the run: set by the selection, then followed by the show.
struct Search {
  SearchState State;        // the search SearchNext continues
  FoundEntry Found;         // FoundEntry: the last entry found
  int SearchCode = 0;       // 0 found, 2, 3, 5, 18 no more entries, others as they come
  std::string CurrentDir;   // the directory searched, no trailing backslash, <= 67
  std::string WalkRoot;     // where the search began; the walk stays below it
  std::string FilePattern;  // the name pattern for every directory of the walk, <= 12
  // The walk's own path: the host identity of WalkRoot and of each folder entered below
  // it down to TrailDir, which WalkNext keeps equal to CurrentDir.
  std::vector<HostId> Trail;
  std::string TrailDir;
  Lookup Looked;
};

// Finds the first file for fileSpec. On success returns true with SearchCode 0 and the
// first file in Found; otherwise returns false and message holds the line to write.
bool SelectFiles(const std::string& fileSpec, const std::string& defaultDir, const Options& options,
                 Search& search, std::string& message);
// Moves CurrentDir to the next directory of the walk: SearchCode 0, or 18 when the walk
// is finished. A folder already on the walk's path from WalkRoot (the same device and
// inode: a loop of links) is not entered, so every walk ends.
void WalkNext(Search& search);
// Starts a search of CurrentDir for FilePattern (plain files only).
void SearchCurrentDir(Search& search);
