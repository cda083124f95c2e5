// Host directories as DOS sees them: regular files and directories only, links followed
// only while they stay inside the drive, entries in byte order of their host names.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos/codes.h"
#include "platform/dos/exit.h"
#include "platform/dos/search.h"
#include "platform/dos/state.h"

namespace {

int ListCode(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return DosAccessDenied;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return DosPathNotFound;
    default:
      return IoCode(err, false);
  }
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// Fills in what a listed name is; false when DOS must not see it.
bool Describe(int dfd, const std::string& root, const std::string& dir, DirEntry& e) {
  struct stat st {};
  if (fstatat(dfd, e.Host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  e.Path = Join(dir, e.Host);
  if (S_ISLNK(st.st_mode)) {
    char target[PATH_MAX];
    if (!realpath(e.Path.c_str(), target)) return false;
    if (!InsideFolder(root, target)) return false;
    if (stat(target, &st) != 0) return false;
    // A link to this folder or one above it would make the tree endless.
    if (S_ISDIR(st.st_mode) && InsideFolder(target, dir)) return false;
    e.Path = target;
  }
  if (S_ISDIR(st.st_mode)) {
    e.Attr = AttrDirectory;
  } else if (S_ISREG(st.st_mode)) {
    e.Attr = faccessat(dfd, e.Host.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : AttrReadOnly;
  } else {
    return false;  // FIFOs, sockets and devices never appear
  }
  if (e.Host[0] == '.') e.Attr |= AttrHidden;
  return true;
}

}  // namespace

int ListDirectory(const std::string& root, const std::string& dir, std::vector<DirEntry>& entries) {
  entries.clear();
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return ListCode(errno);
  DIR* d = fdopendir(dfd);
  if (!d) {
    int err = errno;
    close(dfd);
    return ListCode(err);
  }
  std::vector<std::string> names;
  while (dirent* de = readdir(d)) {
    std::string name = de->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  std::sort(names.begin(), names.end());  // byte order: char_traits compares unsigned
  for (const std::string& name : names) {
    DirEntry e;
    e.Host = name;
    if (Describe(dirfd(d), root, dir, e)) entries.push_back(e);
  }
  closedir(d);
  AssignShortNames(entries);
  return DosOk;
}

const DirEntry* FindEntry(const std::vector<DirEntry>& entries, const std::string& component) {
  std::string upper = UpperAscii(component);
  for (const DirEntry& e : entries) {
    if (e.Short == upper) return &e;
  }
  for (const DirEntry& e : entries) {
    if (UpperAscii(e.Host) == upper) return &e;
  }
  return nullptr;
}
