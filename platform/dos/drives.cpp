// Drive letters over host folders: the current drive and directory, DOS paths taken apart
// and mapped to host paths. Every host path is built here, by walking listed entries
// from a drive's root, so no path leaves its drive.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/dos/codes.h"
#include "platform/dos/drives.h"
#include "platform/dos/search.h"
#include "platform/dos/state.h"

namespace {

// The longest current directory DOS keeps, drive letter and colon included.
constexpr size_t MaxCurrentDir = 64;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Appends to parts, which may already hold a current directory, so a ".." in s can take back
// components the caller put there: {PICS} with "..\A\.\B" becomes {A, B}. A ".." with nothing left
// to take back is dropped, which keeps a path at its root.
void SplitInto(const std::string& s, std::vector<std::string>& parts) {
  size_t i = 0;
  // The pass at i == s.size() sees an empty part, which is dropped; j + 1 then lies past the end
  // and stops the loop.
  while (i <= s.size()) {
    size_t j = i;
    while (j < s.size() && !IsSeparator(s[j])) ++j;
    std::string part = s.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
}

// The DOS form of the working directory on its drive, or "" for the root.
std::string DosFormOf(const DriveState& drive, const std::string& cwd) {
  // A drive on "/" cuts nothing, since the slash belongs to the path; a host folder /home/u turns
  // /home/u/pics into /pics.
  std::string rest = cwd.substr(drive.Host == "/" ? 0 : drive.Host.size());
  std::vector<std::string> parts;
  SplitInto(rest, parts);
  std::string host = drive.Host;
  std::string dos;
  ListingRef listing;
  for (const std::string& part : parts) {
    if (ListDirectory(drive.Host, host, listing) != DosOk) return "";
    const DirEntry* found = nullptr;
    for (const DirEntry& e : listing->Entries) {
      // Compared with the exact host name, as cwd comes from the host and not from a DOS path.
      if (e.Host == part && (e.Attr & AttrDirectory)) found = &e;
    }
    if (!found) return "";
    dos += "\\" + found->Short;
    host = found->Path;
  }
  // The 2 counts the letter and colon, so dos may have 62 characters. A longer directory becomes
  // the root instead of being cut, as a cut path would name another folder.
  if (2 + (dos.empty() ? 1 : dos.size()) > MaxCurrentDir) return "";
  return dos;
}

}  // namespace

std::string Cut(const std::string& s, size_t max) {
  return s.size() <= max ? s : s.substr(0, max);
}

// The pointer goes into Dos().Drives and holds only until that list changes. The letter must
// already be upper case.
const DriveState* FindDrive(char letter) {
  for (const DriveState& d : Dos().Drives) {
    if (d.Letter == letter) return &d;
  }
  return nullptr;
}

void InitDrives(const std::vector<DriveMap>& drives) {
  DosState& dos = Dos();
  dos.Drives.clear();
  for (const DriveMap& m : drives) {
    DriveState d;
    d.Letter = m.Letter;
    d.Host = m.Host;
    dos.Drives.push_back(d);
  }
  // Sorting comes before front() is read and before best points into the vector, because it moves
  // the elements.
  std::sort(dos.Drives.begin(), dos.Drives.end(),
            [](const DriveState& a, const DriveState& b) { return a.Letter < b.Letter; });
  if (dos.Drives.empty()) return;
  dos.Current = FindDrive('C') ? 'C' : dos.Drives.front().Letter;
  char cwd[PATH_MAX];
  char real[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd) || !realpath(cwd, real)) return;
  DriveState* best = nullptr;
  for (DriveState& d : dos.Drives) {
    // With C on / and D on /home/u, a working directory of /home/u/pics belongs to D, the longer
    // folder. For equal folders the lower letter stays.
    if (InsideFolder(d.Host, real) && (!best || d.Host.size() > best->Host.size())) best = &d;
  }
  if (!best) return;
  dos.Current = best->Letter;
  best->Dir = DosFormOf(*best, real);
}

// Never fails: the letter may name no mapped drive, so callers check it with FindDrive. With C
// current at \A\B, "..\X" gives {A, X} and "\X" gives {X}.
DosPath ParseDosPath(const std::string& path) {
  DosPath p;
  p.Letter = Dos().Current;
  std::string rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    p.Letter = UpperAscii(path.substr(0, 1))[0];
    rest = path.substr(2);
  }
  // An empty rest counts as relative, so "D:" alone means the current directory of D, not its
  // root.
  if (rest.empty() || !IsSeparator(rest[0])) {
    if (const DriveState* d = FindDrive(p.Letter)) SplitInto(d->Dir, p.Parts);
  }
  SplitInto(rest, p.Parts);
  return p;
}

// Walks the first count parts, each looked up in the listing of the folder before it. On failure
// host is left at the last folder reached, so it is of use only with DosOk.
int ResolveFolder(const DriveState& drive, const std::vector<std::string>& parts, size_t count,
                  std::string& host) {
  host = drive.Host;
  ListingRef listing;
  for (size_t i = 0; i < count; ++i) {
    int code = ListDirectory(drive.Host, host, listing);
    if (code != DosOk) return code;
    const DirEntry* e = HasWildcards(parts[i]) ? nullptr : FindEntry(*listing, parts[i]);
    if (!e || !(e->Attr & AttrDirectory)) return DosPathNotFound;
    host = e->Path;
  }
  return DosOk;
}

// With DosFileNotFound, Drive, Parent and Last are already filled in, so a caller can still tell
// which folder lacks which name.
int ResolvePath(const std::string& dosPath, Resolved& r) {
  r = Resolved{};
  DosPath p = ParseDosPath(dosPath);
  r.Drive = FindDrive(p.Letter);
  if (!r.Drive) return DosInvalidDrive;
  // The root is an entry in no listing, so its attribute and identity are set here. If stat fails,
  // Id keeps its default and the result is still DosOk.
  if (p.Parts.empty()) {
    r.Host = r.Parent = r.Entry = r.Drive->Host;
    r.Attr = AttrDirectory;
    struct stat st {};
    if (stat(r.Host.c_str(), &st) == 0) {
      r.Id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    }
    return DosOk;
  }
  // The empty path has returned above, so size() - 1 cannot wrap round.
  int code = ResolveFolder(*r.Drive, p.Parts, p.Parts.size() - 1, r.Parent);
  if (code != DosOk) return code;
  r.Last = p.Parts.back();
  ListingRef listing;
  code = ListDirectory(r.Drive->Host, r.Parent, listing);
  if (code != DosOk) return code;
  const DirEntry* e = HasWildcards(r.Last) ? nullptr : FindEntry(*listing, r.Last);
  if (!e) return DosFileNotFound;
  r.Host = e->Path;
  r.Entry = r.Parent == "/" ? "/" + e->Host : r.Parent + "/" + e->Host;
  r.Attr = e->Attr;
  // Ids runs parallel to Entries, so the entry's offset is its index; e must point into this same
  // listing.
  r.Id = listing->Ids[static_cast<size_t>(e - listing->Entries.data())];
  return DosOk;
}

int HostPath(const std::string& dosPath, std::string& host) {
  Resolved r;
  int code = ResolvePath(dosPath, r);
  host = code == DosOk ? r.Host : "";
  return code;
}

bool FolderIdentity(const std::string& dosPath, HostId& id) {
  Resolved r;
  if (ResolvePath(dosPath, r) != DosOk || !(r.Attr & AttrDirectory)) return false;
  id = r.Id;
  return true;
}

std::vector<DriveMap> MappedDrives() {
  std::vector<DriveMap> drives;
  for (const DriveState& d : Dos().Drives) drives.push_back({d.Letter, d.Host});
  return drives;
}

// Like ResolveFolder, but keeps how far the walk came and why it stopped. Reached and Host stay at
// the deepest folder found, which on a listing error is the one that could not be listed.
FolderTrace TraceFolder(const std::string& dosPath) {
  FolderTrace t;
  DosPath p = ParseDosPath(dosPath);
  t.Reached = std::string(1, p.Letter) + ":\\";
  const DriveState* drive = FindDrive(p.Letter);
  if (!drive) {
    t.Code = DosInvalidDrive;
    return t;
  }
  t.Host = drive->Host;
  ListingRef listing;
  // Runs one pass more than there are parts, so the last folder is listed too and not merely
  // found.
  for (size_t i = 0;; ++i) {
    t.Code = ListDirectory(drive->Host, t.Host, listing);
    if (t.Code == DosAccessDenied) {
      t.Why = faccessat(AT_FDCWD, t.Host.c_str(), R_OK, AT_EACCESS) != 0
                  ? "cannot be listed by this user (no read permission)"
                  : "can be listed but not searched by this user (no execute permission)";
    }
    // Must stay ahead of the use of p.Parts[i], which does not exist on the last pass.
    if (t.Code != DosOk || i == p.Parts.size()) return t;
    const DirEntry* e = HasWildcards(p.Parts[i]) ? nullptr : FindEntry(*listing, p.Parts[i]);
    if (!e || !(e->Attr & AttrDirectory)) {
      t.Code = DosPathNotFound;
      t.Missing = UpperAscii(p.Parts[i]);
      return t;
    }
    t.Reached += (i == 0 ? "" : "\\") + e->Short;
    t.Host = e->Path;
  }
}

// Gives a path even for what does not exist: components found take their listed short name, and
// from the first one not found the rest is only put in upper case.
std::string ExpandPath(const std::string& path) {
  DosPath p = ParseDosPath(path);
  std::string out = std::string(1, p.Letter) + ":";
  const DriveState* drive = FindDrive(p.Letter);
  std::string host = drive ? drive->Host : "";
  bool walking = drive != nullptr;
  ListingRef listing;
  for (const std::string& part : p.Parts) {
    const DirEntry* e = nullptr;
    if (walking && !HasWildcards(part) && ListDirectory(drive->Host, host, listing) == DosOk) {
      e = FindEntry(*listing, part);
    }
    if (e) {
      out += "\\" + e->Short;
      host = e->Path;
      // Nothing can lie below a file, so later parts are not looked up.
      walking = (e->Attr & AttrDirectory) != 0;
    } else {
      out += '\\';
      out += UpperAscii(part);
      walking = false;
    }
  }
  if (p.Parts.empty()) out += "\\";
  return out;
}

bool DosFormOfHostPath(const std::string& host, std::string& dos) {
  if (host.empty() || host[0] != '/') return false;
  std::vector<std::string> parts;
  SplitInto(host, parts);
  // Put together again from its parts, so "/a//b/../c" is compared with the drive folders as
  // "/a/c". Links are not followed here.
  std::string path;
  for (const std::string& part : parts) path += "/" + part;
  if (path.empty()) path = "/";
  // The drive with the longest host folder holding the path; its components are then
  // walked from that folder as listed, so the names are the ones the show uses.
  const DriveState* drive = nullptr;
  for (const DriveState& d : Dos().Drives) {
    if (InsideFolder(d.Host, path) && (!drive || d.Host.size() > drive->Host.size())) drive = &d;
  }
  if (!drive) return false;
  std::vector<std::string> below;
  SplitInto(path.substr(drive->Host == "/" ? 0 : drive->Host.size()), below);
  std::string folder = drive->Host;
  std::string out = std::string(1, drive->Letter) + ":";
  ListingRef listing;
  for (size_t i = 0; i < below.size(); ++i) {
    if (ListDirectory(drive->Host, folder, listing) != DosOk) return false;
    const DirEntry* found = nullptr;
    for (const DirEntry& e : listing->Entries) {
      if (e.Host == below[i]) found = &e;
    }
    // Only the last component may be something other than a folder. dos is left untouched when the
    // answer is false.
    if (!found || (i + 1 < below.size() && !(found->Attr & AttrDirectory))) return false;
    out += "\\" + found->Short;
    folder = found->Path;
  }
  dos = below.empty() ? out + "\\" : out;
  return true;
}

// The extension starts at the first point, not the last: "C:\PICS\ARCHIVE.TAR.GZ" gives
// "C:\PICS\", "ARCHIVE" and ".TAR".
SplitParts SplitPath(const std::string& path) {
  SplitParts s;
  size_t cut = path.find_last_of("\\/:");
  size_t start = cut == std::string::npos ? 0 : cut + 1;
  s.Dir = Cut(path.substr(0, start), MaxDir);
  std::string file = path.substr(start);
  size_t dot = file.find('.');
  s.Name = Cut(file.substr(0, dot), 8);
  s.Ext = dot == std::string::npos ? "" : Cut(file.substr(dot), 4);
  return s;
}

std::string EnvValue(const std::string& name) {
  const char* value = std::getenv(UpperAscii(name).c_str());
  return value ? value : "";
}
