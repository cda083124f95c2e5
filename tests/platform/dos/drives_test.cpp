// Drives over host folders: listings, links, paths that must stay inside a drive, the
// current directory taken from the working directory, and the search codes.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <gtest/gtest.h>

#include "platform/dos/codes.h"
#include "platform/dos/drives.h"
#include "platform/dos/search.h"
#include "platform/dos/start.h"
#include "tests/platform/dos/tree.h"

namespace {

class Drives : public testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    Saved = getcwd(cwd, sizeof cwd) ? cwd : "/";
    t.Dir("PICS");
    t.File("PICS/A.WPG", "a");
    t.File("PICS/b.wpg", "b");
    t.File("PICS/longfilename.wpg", "long");
    t.File("PICS/.hidden.wpg", "h");
    t.Dir("PICS/sub");
    t.Link("PICS/sublink", "sub");
    t.Link("PICS/loop", "..");
    t.Link("PICS/self", ".");
    t.File("readme.txt", "r");
    t.Link("link_in", "PICS/A.WPG");
    t.Link("link_out", "/etc");
    t.Link("dangling", "nowhere");
    mkfifo(t.Path("fifo").c_str(), 0644);
  }
  void TearDown() override {
    if (chdir(Saved.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << Saved;
  }
  void Enter(const std::string& rel) {
    ASSERT_EQ(chdir(t.Path(rel).c_str()), 0);
    t.Map();
  }

  TempTree t;
  std::string Saved;
};

TEST_F(Drives, SubdirectoryListsDotsFirstThenHostByteOrder) {
  int code = -1;
  EXPECT_EQ(SearchAll("C:\\PICS\\*.*", AttrDirectory, code),
            ".:16 ..:16 A.WPG:0 B.WPG:0 LONGFI~1.WPG:0 SUB:16 SUBLINK:16");
  EXPECT_EQ(code, DosOk);
}

TEST_F(Drives, HiddenEntriesOnlyWithTheHiddenBit) {
  int code = -1;
  EXPECT_EQ(SearchAll("C:\\PICS\\*.WPG", 0, code), "A.WPG:0 B.WPG:0 LONGFI~1.WPG:0");
  EXPECT_EQ(SearchAll("C:\\PICS\\*.WPG", AttrHidden, code),
            "HIDDEN~1.WPG:2 A.WPG:0 B.WPG:0 LONGFI~1.WPG:0");
}

TEST_F(Drives, RootHasNoDotsAndNoForeignEntries) {
  int code = -1;
  // Byte order puts upper case first. No FIFO, no dangling link, no link leaving the drive;
  // a file link inside is listed.
  EXPECT_EQ(SearchAll("C:\\*.*", AttrDirectory, code), "PICS:16 LINK_IN:0 README.TXT:0");
  EXPECT_EQ(SearchAll("C:\\*.*", 0, code), "LINK_IN:0 README.TXT:0");
}

TEST_F(Drives, SearchCodes) {
  int code = -1;
  SearchAll("C:\\PICS\\*.XYZ", 0, code);
  EXPECT_EQ(code, DosNoMoreEntries);
  SearchAll("C:\\NOPE\\*.*", 0, code);
  EXPECT_EQ(code, DosPathNotFound);
  SearchAll("C:\\README.TXT\\*.*", 0, code);
  EXPECT_EQ(code, DosPathNotFound);
  SearchAll("X:\\*.*", 0, code);
  EXPECT_EQ(code, DosInvalidDrive);
  SearchAll("C:\\LOOP\\*.*", 0, code);
  EXPECT_EQ(code, DosPathNotFound);
}

TEST_F(Drives, DirectoryNamedWithoutWildcardsIsFound) {
  int code = -1;
  EXPECT_EQ(SearchAll("C:\\PICS", AttrDirectory, code), "PICS:16");
  EXPECT_EQ(SearchAll("C:\\PICS\\LONGFILENAME.WPG", 0, code), "LONGFI~1.WPG:0");
}

// A name without wildcards names one entry: its 8.3 name first, the host name only when
// no 8.3 name answers. a.wpg (A~1.WPG) must not answer to A.WPG, which a.WPG's twin holds.
TEST_F(Drives, NameWithoutWildcardsFindsOneEntry) {
  t.File("PICS/a.wpg", "twin");
  t.File("PICS/LongFileName.txt", "1");
  t.File("PICS/longfilename.TXT", "2");
  int code = -1;
  EXPECT_EQ(SearchAll("C:\\PICS\\A.WPG", AttrDirectory, code), "A.WPG:0");
  EXPECT_EQ(SearchAll("C:\\PICS\\a.wpg", 0, code), "A.WPG:0");
  EXPECT_EQ(SearchAll("C:\\PICS\\A~1.WPG", 0, code), "A~1.WPG:0");
  // Two long names alike but for case: the host name picks the first in listing order.
  EXPECT_EQ(SearchAll("C:\\PICS\\longfilename.txt", 0, code), "LONGFI~1.TXT:0");
  // A long name that names no entry is cut to 8.3, as DOS cuts a search name.
  EXPECT_EQ(SearchAll("C:\\PICS\\B.WPGXYZ", 0, code), "B.WPG:0");
  // A directory answers only to a mask with the directory bit.
  EXPECT_EQ(SearchAll("C:\\PICS\\SUB", 0, code), "");
  EXPECT_EQ(code, DosNoMoreEntries);
}

TEST_F(Drives, ExpandPathGivesTheCanonicalForm) {
  EXPECT_EQ(ExpandPath("c:\\pics\\longfilename.wpg"), "C:\\PICS\\LONGFI~1.WPG");
  EXPECT_EQ(ExpandPath("C:\\PICS\\LONGFI~1.WPG"), "C:\\PICS\\LONGFI~1.WPG");
  EXPECT_EQ(ExpandPath("C:/pics/./sub/"), "C:\\PICS\\SUB");
  EXPECT_EQ(ExpandPath("C:\\.."), "C:\\");
  EXPECT_EQ(ExpandPath("C:\\PICS\\..\\..\\..\\readme.txt"), "C:\\README.TXT");
  EXPECT_EQ(ExpandPath("C:\\pics\\*.wpg"), "C:\\PICS\\*.WPG");
  EXPECT_EQ(ExpandPath("C:\\missing\\x.y"), "C:\\MISSING\\X.Y");
  EXPECT_EQ(ExpandPath("x:\\pics"), "X:\\PICS");
  EXPECT_EQ(ExpandPath(""), "C:\\");
}

TEST_F(Drives, HostPathsNeverLeaveTheDrive) {
  std::string host;
  EXPECT_EQ(HostPath("C:\\PICS\\LONGFI~1.WPG", host), DosOk);
  EXPECT_EQ(host, t.Path("PICS/longfilename.wpg"));
  EXPECT_EQ(HostPath("c:\\pics\\LongFileName.WPG", host), DosOk);
  EXPECT_EQ(host, t.Path("PICS/longfilename.wpg"));
  EXPECT_EQ(HostPath("C:\\LINK_IN", host), DosOk);
  EXPECT_EQ(host, t.Path("PICS/A.WPG"));
  EXPECT_EQ(HostPath("C:\\..\\..", host), DosOk);
  EXPECT_EQ(host, t.Root);
  // Host paths written as DOS paths are paths of the drive.
  EXPECT_EQ(HostPath("/etc/passwd", host), DosPathNotFound);
  EXPECT_EQ(HostPath("C:\\LINK_OUT\\passwd", host), DosPathNotFound);
  EXPECT_EQ(HostPath("C:\\PICS\\LOOP", host), DosFileNotFound);
  EXPECT_EQ(HostPath("Q:\\A", host), DosInvalidDrive);
}

TEST_F(Drives, HostPathsUnderADriveInDosForm) {
  DosConfig c;
  c.Drives = {{'C', t.Root}, {'D', t.Path("PICS/sub")}};
  StartDos(c);
  t.File("PICS/sub/deep picture.wpg", "d");
  const struct {
    std::string Host;
    bool Found;
    std::string Dos;
  } cases[] = {
      {t.Path("PICS/longfilename.wpg"), true, "C:\\PICS\\LONGFI~1.WPG"},
      {t.Path("PICS/A.WPG"), true, "C:\\PICS\\A.WPG"},
      {t.Path("PICS/./sub/../b.wpg"), true, "C:\\PICS\\B.WPG"},
      {t.Path("PICS/sublink/"), true, "C:\\PICS\\SUBLINK"},
      {t.Path("link_in"), true, "C:\\LINK_IN"},
      {t.Root, true, "C:\\"},
      // The drive with the longest host folder holding the path.
      {t.Path("PICS/sub"), true, "D:\\"},
      {t.Path("PICS/sub/deep picture.wpg"), true, "D:\\DEEPPI~1.WPG"},
      // Host names are matched exactly; what the drive does not list is not found.
      {t.Path("PICS/a.wpg"), false, ""},
      {t.Path("PICS/missing.wpg"), false, ""},
      {t.Path("PICS/*.wpg"), false, ""},
      {t.Path("fifo"), false, ""},
      {t.Path("dangling"), false, ""},
      {t.Path("link_out/passwd"), false, ""},
      {t.Path("readme.txt/x"), false, ""},
      {"/etc/passwd", false, ""},
      {"PICS/A.WPG", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string dos = "unchanged";
    EXPECT_EQ(DosFormOfHostPath(c.Host, dos), c.Found) << c.Host;
    EXPECT_EQ(dos, c.Found ? c.Dos : "unchanged") << c.Host;
  }
}

TEST_F(Drives, CurrentDirectoryFromTheWorkingDirectory) {
  Enter("PICS/sub");
  EXPECT_EQ(ExpandPath(""), "C:\\PICS\\SUB");
  EXPECT_EQ(ExpandPath("..\\b.wpg"), "C:\\PICS\\B.WPG");
  EXPECT_EQ(ExpandPath("C:x"), "C:\\PICS\\SUB\\X");
  EXPECT_EQ(ExpandPath("\\"), "C:\\");
}

TEST_F(Drives, WorkingDirectoryThroughALinkIsResolved) {
  Enter("PICS/sublink");
  EXPECT_EQ(ExpandPath(""), "C:\\PICS\\SUB");
}

TEST_F(Drives, LongCurrentDirectoryFallsBackToTheRoot) {
  // C:\ + 7 components of 9 characters is 65 characters: one more than DOS keeps.
  std::string rel = "PICS";
  for (int i = 0; i < 6; ++i) {
    rel += "/D" + std::to_string(i) + "234567";
    t.Dir(rel);
  }
  Enter(rel);
  EXPECT_EQ(ExpandPath("").size(), 2u + 5 + 6 * 9);
  rel += "/E1234567";
  t.Dir(rel);
  Enter(rel);
  EXPECT_EQ(ExpandPath(""), "C:\\");
}

TEST_F(Drives, LongestDrivePrefixIsCurrentAndOthersStartAtTheirRoot) {
  ASSERT_EQ(chdir(t.Path("PICS/sub").c_str()), 0);
  DosConfig c;
  c.Drives = {{'C', t.Root}, {'D', t.Path("PICS")}, {'E', t.Path("PI")}};
  StartDos(c);
  EXPECT_EQ(ExpandPath(""), "D:\\SUB");
  EXPECT_EQ(ExpandPath("C:"), "C:\\");
  EXPECT_EQ(ExpandPath("E:"), "E:\\");
}

TEST_F(Drives, OutsideEveryDriveGivesTheRootOfC) {
  ASSERT_EQ(chdir("/"), 0);
  DosConfig c;
  c.Drives = {{'D', t.Path("PICS")}, {'C', t.Path("PICS/sub")}};
  StartDos(c);
  EXPECT_EQ(ExpandPath(""), "C:\\");
  c.Drives = {{'E', t.Path("PICS")}, {'D', t.Path("PICS/sub")}};
  StartDos(c);
  EXPECT_EQ(ExpandPath(""), "D:\\");
}

int ReadOnlyCheck(const std::string&) {
  int code = -1;
  std::string got = SearchAll("C:\\*.*", 0, code);
  return got == "RO.TXT:1 RW.TXT:0" ? 0 : 1;
}

TEST_F(Drives, ReadOnlyFilesHaveAttributeOne) {
  TempTree own;
  own.File("ro.txt");
  own.File("rw.txt");
  chmod(own.Path("ro.txt").c_str(), 0444);
  chmod(own.Path("rw.txt").c_str(), 0666);
  int result = -1;
  if (!AsNobody(ReadOnlyCheck, own.Root, result)) GTEST_SKIP() << "no unprivileged user";
  EXPECT_EQ(result, 0);
}

int DeniedCheck(const std::string&) {
  int code = -1;
  SearchAll("C:\\LOCKED\\*.*", 0, code);
  return code;
}

TEST_F(Drives, UnreadableDirectoryGivesAccessDenied) {
  TempTree own;
  own.Dir("locked");
  chmod(own.Path("locked").c_str(), 0);
  int result = -1;
  if (!AsNobody(DeniedCheck, own.Root, result)) GTEST_SKIP() << "no unprivileged user";
  EXPECT_EQ(result, DosAccessDenied);
}

}  // namespace
