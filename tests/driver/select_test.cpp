// The file selection and the directory walk over a temporary tree mapped as drive C.
#include "driver/select.h"

#include <gtest/gtest.h>

#include "platform/dos/codes.h"
#include "platform/dos/drives.h"
#include "platform/dos/search.h"
#include "tests/driver/tree.h"

namespace {

// C:\PIC1.WPG, C:\PICS (A.WPG, B.WPG, SUB\C.WPG), C:\DEF\PIC1.WPG, and the current
// directory C:\CUR with X.WPG, NOTES and DEEP\PIC1.WPG.
class Selection : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"PIC1.WPG", "PICS/A.WPG", "PICS/B.WPG", "PICS/SUB/C.WPG", "DEF/PIC1.WPG",
                          "CUR/X.WPG", "CUR/NOTES", "CUR/DEEP/PIC1.WPG"}) {
      tree.File(f);
    }
    tree.MapAsC("CUR");
  }
  bool Select(const std::string& spec, const std::string& defaultDir = "", bool recurse = false) {
    Options o;
    o.RecurseSubdirs = recurse;
    message.clear();
    return SelectFiles(spec, defaultDir, o, s, message);
  }
  TempTree tree;
  Search s;
  std::string message;
};

TEST_F(Selection, DriveRootSearchesItsWpgFiles) {
  ASSERT_TRUE(Select("C:\\")) << message;
  EXPECT_EQ(s.Found.Name, "PIC1.WPG");
  EXPECT_EQ(s.CurrentDir, "C:");
  EXPECT_EQ(s.WalkRoot, "C:");
  EXPECT_EQ(s.FilePattern, "*.wpg");
}

TEST_F(Selection, DirectoryWithOrWithoutBackslash) {
  for (const char* spec : {"C:\\PICS", "C:\\PICS\\", "\\pics"}) {
    ASSERT_TRUE(Select(spec)) << spec << ": " << message;
    EXPECT_EQ(s.CurrentDir, "C:\\PICS") << spec;
    EXPECT_EQ(s.WalkRoot, "C:\\PICS") << spec;
    EXPECT_EQ(s.FilePattern, "*.wpg") << spec;
    EXPECT_EQ(s.Found.Name, "A.WPG") << spec;
    FoundEntry next;
    ASSERT_EQ(SearchNext(s.State, next), DosOk);
    EXPECT_EQ(next.Name, "B.WPG");
    EXPECT_EQ(SearchNext(s.State, next), DosNoMoreEntries);
  }
}

TEST_F(Selection, EmptySpecSearchesCurrentDirectory) {
  ASSERT_TRUE(Select("")) << message;
  EXPECT_EQ(s.CurrentDir, "C:\\CUR");
  EXPECT_EQ(s.Found.Name, "X.WPG");
}

TEST_F(Selection, UnmatchedNameLooksInDefaultDirOrRoot) {
  ASSERT_TRUE(Select("PIC1", "C:\\DEF\\")) << message;
  EXPECT_EQ(s.CurrentDir, "C:\\DEF");
  EXPECT_EQ(s.FilePattern, "PIC1.wpg");
  EXPECT_EQ(s.Found.Name, "PIC1.WPG");

  // No default directory: the root of the current drive, as "\PIC1.wpg".
  ASSERT_TRUE(Select("PIC1")) << message;
  EXPECT_EQ(s.CurrentDir, "");
  EXPECT_EQ(s.WalkRoot, "");
  EXPECT_EQ(s.Found.Name, "PIC1.WPG");
}

TEST_F(Selection, UnmatchedNameWithRecurseWalksBelowCurrentDir) {
  ASSERT_TRUE(Select("PIC1", "C:\\DEF\\", true)) << message;
  EXPECT_EQ(s.WalkRoot, "C:\\CUR");
  EXPECT_EQ(s.CurrentDir, "C:\\CUR\\DEEP");
  EXPECT_EQ(s.Found.Name, "PIC1.WPG");
}

TEST_F(Selection, PlainFileWithoutExtension) {
  ASSERT_TRUE(Select("notes", "", true)) << message;
  EXPECT_EQ(s.Found.Name, "NOTES");
  EXPECT_EQ(s.CurrentDir, "C:\\CUR");
  EXPECT_EQ(s.FilePattern, "NOTES.WPG");
}

TEST_F(Selection, FailuresAndTheirLines) {
  struct Row {
    const char* Spec;
    bool Recurse;
    const char* Line;
  };
  const Row rows[] = {
      {"C:\\MISSING\\*.WPG", false, "File/Path not found."},
      {"C:\\MISSING\\SUB", false, "File/Path not found."},
      {"X:\\PICS", false, "Dos error #15."},
      {"Z*.WPG", false, "Not found"},  // looked for in the root too
      {"ZZZ", false, "Not found"},     // \ZZZ.wpg in the root
      {"ZZZ", true, "Not found"},      // no directory of the tree holds it
      {"C:\\PICS\\*.XYZ", false, "Not found"},
  };
  for (const Row& r : rows) {
    EXPECT_FALSE(Select(r.Spec, "", r.Recurse)) << r.Spec;
    EXPECT_EQ(message, r.Line) << r.Spec;
  }
}

TEST_F(Selection, DefaultDirThatIsMissing) {
  EXPECT_FALSE(Select("ZZZ", "C:\\NODIR\\"));
  EXPECT_EQ(message, "File/Path not found.");
}

// Every directory WalkNext yields from CurrentDir = WalkRoot = root, in order.
std::vector<std::string> Walk(const std::string& root) {
  Search s;
  s.CurrentDir = s.WalkRoot = root;
  std::vector<std::string> seen;
  for (int n = 0; n < 100; ++n) {
    WalkNext(s);
    if (s.SearchCode != DosOk) break;
    seen.push_back(s.CurrentDir);
  }
  EXPECT_EQ(s.SearchCode, DosNoMoreEntries);
  return seen;
}

TEST(WalkNext, PreOrderInListingOrder) {
  TempTree tree;
  for (const char* f : {"R/A/A1/F.WPG", "R/A/NOTADIR", "R/B/G.WPG", "R/C", "S/T/U"}) tree.File(f);
  tree.MapAsC();
  using V = std::vector<std::string>;
  EXPECT_EQ(Walk("C:\\R"), (V{"C:\\R\\A", "C:\\R\\A\\A1", "C:\\R\\B"}));
  // A walk from a leaf never climbs to its siblings or parent.
  EXPECT_EQ(Walk("C:\\R\\B"), V{});
  EXPECT_EQ(Walk("C:\\R\\A"), V{"C:\\R\\A\\A1"});
  // From a drive's root the whole drive is walked.
  EXPECT_EQ(Walk("C:"), (V{"C:\\R", "C:\\R\\A", "C:\\R\\A\\A1", "C:\\R\\B", "C:\\S", "C:\\S\\T"}));
}

// Links that lead into each other: each folder once per path, never one already on the
// path from the walk's root, so the walk ends.
TEST(WalkNext, LoopsOfLinksAreEnteredOncePerPath) {
  TempTree tree;
  tree.Dir("R/A");
  tree.Dir("R/B");
  tree.Dir("R/C");
  tree.Link("R/A/L", "../B");
  tree.Link("R/B/L", "../C");
  tree.Link("R/C/L", "../A");
  tree.Link("R/A/TOP", "..");  // leads to the walk's root: never listed as an entry
  tree.MapAsC();
  using V = std::vector<std::string>;
  EXPECT_EQ(Walk("C:\\R"),
            (V{"C:\\R\\A", "C:\\R\\A\\L", "C:\\R\\A\\L\\L", "C:\\R\\B", "C:\\R\\B\\L",
               "C:\\R\\B\\L\\L", "C:\\R\\C", "C:\\R\\C\\L", "C:\\R\\C\\L\\L"}));
  // From a folder inside the ring, the ring closes at that folder.
  EXPECT_EQ(Walk("C:\\R\\B"), (V{"C:\\R\\B\\L", "C:\\R\\B\\L\\L"}));
}

TEST(WalkNext, PassesOverDirectoriesBeyondDirLimit) {
  // C:\D0000001\D0000002\... : each level adds 9 characters to the DOS path.
  TempTree tree;
  std::string rel;
  for (int i = 1; i <= 9; ++i) rel += "D000000" + std::to_string(i) + "/";
  tree.Dir(rel);
  tree.Dir("D0000001/SIBLING");
  tree.MapAsC();
  const std::vector<std::string> seen = Walk("C:");
  ASSERT_FALSE(seen.empty());
  for (const std::string& d : seen) EXPECT_LE(d.size(), MaxDir) << d;
  // C: plus seven levels is 65 characters; the eighth would make 74.
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen.back(), "C:\\D0000001\\SIBLING");
}

}  // namespace
