// Host directories as DOS sees them: regular files and directories only, links followed
// only while they stay inside the drive, entries in byte order of their host names. A
// folder's listing is kept and handed to the lookups that follow while one stat shows the
// folder unchanged, so a walk or a show costs one listing per folder, not one per lookup.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <unordered_map>

#include "platform/dos/codes.h"
#include "platform/dos/exit.h"
#include "platform/dos/search.h"
#include "platform/dos/state.h"

namespace {

// Listings kept: many more than the folders on the deepest DOS path, which every lookup
// passes through, so a walk never loses its own path; and a bound on their entries.
constexpr size_t KeptListings = 256;
constexpr size_t KeptEntries = 200000;
// A folder changed less than this before it was read may change again within the same
// tick of a coarse timestamp, unseen by the next stat: its listing is not kept.
constexpr int64_t SettledNs = 2000000000;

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
bool Describe(int dfd, const std::string& root, const std::string& dir, DirEntry& e, HostId& id) {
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
  id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  if (e.Host[0] == '.') e.Attr |= AttrHidden;
  return true;
}

int64_t Ns(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// What a folder looked like when it was listed: the stat that must show it unchanged.
struct Seen {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  int64_t Modified = 0;  // nanoseconds
  bool operator==(const Seen&) const = default;
};

Seen SeenOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim)};
}

struct Kept {
  ListingRef Listing;
  Seen When;
  uint64_t LastUse = 0;
};

// Lives for the run.
struct ListingCache {
  std::unordered_map<std::string, Kept> Folders;  // by drive root and host folder
  size_t Entries = 0;                             // entries of the kept listings
  uint64_t Uses = 0;
  uint64_t Reads = 0;
};

ListingCache& Cache() {
  static ListingCache cache;
  return cache;
}

void Forget(ListingCache& c, std::unordered_map<std::string, Kept>::iterator it) {
  c.Entries -= it->second.Listing->Entries.size();
  c.Folders.erase(it);
}

// Keeps a settled listing, making room by forgetting the least recently used ones.
void Keep(ListingCache& c, const std::string& key, const ListingRef& listing, const Seen& when) {
  while (!c.Folders.empty() &&
         (c.Folders.size() >= KeptListings || c.Entries + listing->Entries.size() > KeptEntries)) {
    auto oldest = c.Folders.begin();
    for (auto it = c.Folders.begin(); it != c.Folders.end(); ++it) {
      if (it->second.LastUse < oldest->second.LastUse) oldest = it;
    }
    Forget(c, oldest);
  }
  c.Folders[key] = Kept{listing, when, ++c.Uses};
  c.Entries += listing->Entries.size();
}

// Reads the folder open on dfd into a new listing.
int ReadListing(int dfd, const std::string& root, const std::string& dir, Listing& out) {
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
  out.Entries.reserve(names.size());
  out.Ids.reserve(names.size());
  for (const std::string& name : names) {
    DirEntry e;
    HostId id;
    e.Host = name;
    if (!Describe(dirfd(d), root, dir, e, id)) continue;
    out.Entries.push_back(e);
    out.Ids.push_back(id);
  }
  closedir(d);
  AssignShortNames(out.Entries);
  out.ByShort.reserve(out.Entries.size());
  out.ByHost.reserve(out.Entries.size());
  for (size_t i = 0; i < out.Entries.size(); ++i) {
    out.ByShort.emplace(out.Entries[i].Short, i);
    out.ByHost.emplace(UpperAscii(out.Entries[i].Host), i);  // the first of equal names
  }
  return DosOk;
}

}  // namespace

int ListDirectory(const std::string& root, const std::string& dir, ListingRef& listing) {
  listing.reset();
  ListingCache& c = Cache();
  const std::string key = root + '\0' + dir;
  struct stat st {};
  auto kept = c.Folders.find(key);
  if (kept != c.Folders.end()) {
    if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && SeenOf(st) == kept->second.When) {
      kept->second.LastUse = ++c.Uses;
      listing = kept->second.Listing;
      return DosOk;
    }
    Forget(c, kept);
  }

  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return ListCode(errno);
  // A folder that can be listed but not searched names entries that cannot be reached.
  if (faccessat(AT_FDCWD, dir.c_str(), X_OK, AT_EACCESS) != 0 || fstat(dfd, &st) != 0) {
    int err = errno;
    close(dfd);
    return ListCode(err);
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  auto fresh = std::make_shared<Listing>();
  int code = ReadListing(dfd, root, dir, *fresh);
  if (code != DosOk) return code;
  ++c.Reads;
  if (Ns(now) - Ns(st.st_mtim) >= SettledNs) Keep(c, key, fresh, SeenOf(st));
  listing = fresh;
  return DosOk;
}

const DirEntry* FindEntry(const Listing& listing, const std::string& component) {
  const std::string upper = UpperAscii(component);
  if (auto it = listing.ByShort.find(upper); it != listing.ByShort.end()) {
    return &listing.Entries[it->second];
  }
  if (auto it = listing.ByHost.find(upper); it != listing.ByHost.end()) {
    return &listing.Entries[it->second];
  }
  return nullptr;
}

uint64_t DirectoryReads() {
  return Cache().Reads;
}
