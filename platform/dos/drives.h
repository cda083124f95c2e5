// Drives, paths and names: mapped drives over host folders, full DOS paths, and the host
// path a DOS path leads to.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Fixed string lengths of the system; strings are cut on assignment.
constexpr size_t MaxPath = 79;
constexpr size_t MaxDir = 67;
constexpr size_t MaxName = 12;
std::string Cut(const std::string& s, size_t max);

struct DriveMap {
  char Letter;       // 'A' to 'Z'
  std::string Host;  // absolute host folder, links resolved
};
// Sets up the drive mapping and the current drive and directory from the working directory.
void InitDrives(const std::vector<DriveMap>& drives);
std::string ExpandPath(const std::string& path);  // full DOS path, upper case
struct SplitParts {
  std::string Dir;   // up to the last backslash or colon, at most 67 characters
  std::string Name;  // up to the next point, at most 8
  std::string Ext;   // the rest, at most 4, point included
};
SplitParts SplitPath(const std::string& path);
// The host path for a DOS path, or the DOS code why there is none. Never leaves the drives.
int HostPath(const std::string& dosPath, std::string& host);
std::string EnvValue(const std::string& name);  // looked up in upper case
