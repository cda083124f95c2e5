// The listings a folder's lookups share: kept while one stat shows the folder unchanged
// and settled, read again when its modification time, size or inode differs, and read at
// every lookup while its last change is less than 2 seconds older than the reading.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "platform/dos/codes.h"
#include "platform/dos/drives.h"
#include "platform/dos/state.h"
#include "tests/platform/dos/tree.h"

namespace {

// Sets a folder's modification time to seconds ago (an hour: a folder long unchanged).
void Age(const std::string& path, int seconds = 3600) {
  timespec t[2];
  clock_gettime(CLOCK_REALTIME, &t[0]);
  t[0].tv_sec -= seconds;
  t[0].tv_nsec = 0;
  t[1] = t[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), t, 0), 0) << path;
}

// Folders read for n lookups of a DOS path; true when each lookup found it.
uint64_t ReadsFor(const std::string& dosPath, int n, bool& found) {
  const uint64_t before = DirectoryReads();
  found = true;
  std::string host;
  for (int i = 0; i < n; ++i) found = found && HostPath(dosPath, host) == DosOk;
  return DirectoryReads() - before;
}

TEST(Listings, SettledFolderIsReadOnceForEveryLookup) {
  TempTree t;
  t.Dir("PICS");
  for (int i = 0; i < 50; ++i) t.File("PICS/P" + std::to_string(i) + ".WPG");
  Age(t.Path("PICS"));
  Age(t.Root);
  bool found = false;
  EXPECT_EQ(ReadsFor("C:\\PICS\\P7.WPG", 100, found), 2u);  // the root and PICS, once
  EXPECT_TRUE(found);
  EXPECT_EQ(ReadsFor("C:\\PICS\\P8.WPG", 100, found), 0u);
  EXPECT_TRUE(found);
}

TEST(Listings, ChangedFolderIsReadAgainUntilItSettles) {
  TempTree t;
  t.Dir("PICS");
  t.File("PICS/A.WPG");
  Age(t.Path("PICS"));
  Age(t.Root);
  bool found = false;
  ReadsFor("C:\\PICS\\A.WPG", 1, found);
  t.File("PICS/B.WPG");  // PICS changes now
  EXPECT_EQ(ReadsFor("C:\\PICS\\B.WPG", 3, found), 3u);
  EXPECT_TRUE(found);
  // Changed two seconds before it was read, it is kept again.
  Age(t.Path("PICS"), 2);
  EXPECT_EQ(ReadsFor("C:\\PICS\\B.WPG", 3, found), 1u);
  EXPECT_TRUE(found);
}

TEST(Listings, AnotherFolderUnderTheSameNameIsReadAgain) {
  TempTree t;
  t.Dir("X");
  t.Dir("Y");
  t.File("X/A.WPG");
  t.File("Y/B.WPG");
  Age(t.Path("X"));
  Age(t.Path("Y"));
  Age(t.Root);
  bool found = false;
  ReadsFor("C:\\X\\A.WPG", 1, found);
  ASSERT_TRUE(found);
  // Y takes X's place with X's time of change: only its inode tells it apart.
  struct stat x {};
  ASSERT_EQ(stat(t.Path("X").c_str(), &x), 0);
  ASSERT_EQ(std::rename(t.Path("X").c_str(), t.Path("OLD").c_str()), 0);
  ASSERT_EQ(std::rename(t.Path("Y").c_str(), t.Path("X").c_str()), 0);
  const timespec times[2] = {x.st_mtim, x.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, t.Path("X").c_str(), times, 0), 0);
  ReadsFor("C:\\X\\B.WPG", 1, found);
  EXPECT_TRUE(found);
  ReadsFor("C:\\X\\A.WPG", 1, found);
  EXPECT_FALSE(found);
}

}  // namespace
