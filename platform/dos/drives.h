// Drives, paths and names: mapped drives over host folders, full DOS paths, and the host
// path a DOS path leads to.
#pragma once

#include <cstddef>
#include <cstdint>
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
// The DOS form of an absolute host path lying under a mapped drive ("C:\PICS\CAT~1.WPG"):
// the drive whose host folder is the longest to hold it, then the 8.3 name of every
// component as the drive lists it. False when no drive holds it or a component is not
// listed there (missing, a FIFO, a link leaving the drive). Nothing is cut.
bool DosFormOfHostPath(const std::string& host, std::string& dos);
// The host path for a DOS path, or the DOS code why there is none. Never leaves the drives.
int HostPath(const std::string& dosPath, std::string& host);
// What a host path leads to, as the host tells one folder from another.
struct HostId {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  bool operator==(const HostId&) const = default;
};
// The identity of the folder a DOS path names; false when it names no folder.
bool FolderIdentity(const std::string& dosPath, HostId& id);
// The drives as mapped, in the order of their letters.
std::vector<DriveMap> MappedDrives();
// For messages: how far the folders of a DOS path lead on the host. Code is 0 when the
// whole path is a folder that can be searched; otherwise Reached (its DOS form, "C:\" or
// "C:\PICS") and Host are the deepest folder reached, and Missing the part of the path that
// is no folder in it (code 3), or Why says why Reached cannot be searched (code 5).
struct FolderTrace {
  int Code = 0;
  std::string Reached;
  std::string Host;
  std::string Missing;
  std::string Why;
};
FolderTrace TraceFolder(const std::string& dosPath);
std::string EnvValue(const std::string& name);  // looked up in upper case
