// The mends: where the DOS program gives a plainly wrong result, the Linux program gives
// the right one. A file specification deeper than DOS paths go is not cut into another folder;
// the selection's walk passes over a subfolder it cannot search; a folder that can be
// listed but not searched is denied; loops of folder links are walked once per path; and
// end of input at the device prompt prints nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/program.h"
#include "tests/support/rowname.h"

namespace {

// Seven folders of eight characters: C: and these are 65 characters of DOS path, so E
// below them is 67 characters long, the most DOS allows, and EE 68.
const std::string kDeepHost = "D0000001/D0000002/D0000003/D0000004/D0000005/D0000006/D0000007";
const std::string kDeepDos =
    "C:\\D0000001\\D0000002\\D0000003\\D0000004\\D0000005\\D0000006\\D0000007";

void DeepTree(const TempTree& t) {
  for (const char* f : {"/E/EE.WPG", "/E/F/F.WPG", "/EE/EE.WPG", "/EE/X.WPG"}) {
    t.File(kDeepHost + f, Picture());
  }
}

// R\A cannot be searched, R\B holds a picture.
void LockedFirst(const TempTree& t) {
  t.Dir("R/A");
  t.File("R/A/A.WPG", Picture());
  t.File("R/B/B.WPG", Picture());
  chmod(t.Host("R/A").c_str(), 0);
}

// RO can be listed but not searched; the default directory DEF holds a picture of the
// same name.
void ListableOnly(const TempTree& t) {
  t.File("RO/A.WPG", Picture());
  t.File("DEF/A.WPG", Picture());
  chmod(t.Host("RO").c_str(), 0444);
}

// R\A\L leads to R\B and R\B\L to R\A.
void TwoLinks(const TempTree& t) {
  t.File("R/A/A.WPG", Picture());
  t.File("R/B/B.WPG", Picture());
  t.Link("R/A/L", "../B");
  t.Link("R/B/L", "../A");
}

// R\A\L leads to R\B, R\B\L to R\C and R\C\L to R\A; only R\C holds a picture, so the
// selection's own walk meets the ring before the first match.
void ThreeLinks(const TempTree& t) {
  t.Dir("R/A");
  t.Dir("R/B");
  t.File("R/C/C.WPG", Picture());
  t.Link("R/A/L", "../B");
  t.Link("R/B/L", "../C");
  t.Link("R/C/L", "../A");
}

void OnePicture(const TempTree& t) {
  t.File("P/A.WPG", Picture());
}

struct MendCase {
  const char* Name;
  void (*Build)(const TempTree&);
  Launch L;
  std::string Out;  // the whole of standard output
  int Code;
  std::string Err;              // the start of standard error
  const char* Marks = nullptr;  // what MARKED$$.$$$ holds afterwards; nullptr: it is gone
};

void PrintTo(const MendCase& c, std::ostream* os) {
  *os << c.Name;
}

const std::string kBannerText = kBanner;
const std::string kPathNotFound = kBannerText + "File/Path not found.\n";
const std::string kDenied = kBannerText + "Access denied.\n";
const std::string kPrinted = Lines({"C:\\P\\A.WPG"});

const MendCase kMends[] = {
    // Before: ...\E\EE.WPG was shown and marked under this name.
    {"DeepFileIsNotCut", DeepTree, {{kDeepDos + "\\EE\\EE.WPG"}}, kPathNotFound, 2, "C:"},
    // Before: the files of ...\E were shown.
    {"DeepFolderIsNotCut", DeepTree, {{kDeepDos + "\\EE"}}, kPathNotFound, 2, "C:"},
    // Before: nothing was shown, and the end was exit code 0.
    {"DeeperFileIsNotCut", DeepTree, {{kDeepDos + "\\E\\F\\F.WPG"}}, kPathNotFound, 2, "C:"},
    {"FolderOfDosLengthIsShown",
     DeepTree,
     {{kDeepDos + "\\E\\EE.WPG", "/D-1"}, {{"GLIMRO_KEYS", "M,n"}}},
     kBannerText + Listed({kDeepDos + "\\E\\EE.WPG"}),
     0,
     ""},
    // Before: "Access denied." at R\A, the first folder of the walk.
    {"UnsearchableSubfolderIsPassedOver",
     LockedFirst,
     {{"C:\\R", "/S", "/D-1"}, {{"GLIMRO_KEYS", "M,n"}}, "", true},
     kBannerText + Listed({"C:\\R\\B\\B.WPG"}),
     0,
     ""},
    {"UnsearchableStartStaysDenied",
     LockedFirst,
     {{"C:\\R\\A", "/S"}, {}, "", true},
     kDenied,
     2,
     "C:\\R\\A: C:\\R\\A "},
    // Before: the default directory's A.WPG was shown in place of RO's.
    {"ListableButNotSearchableIsDenied",
     ListableOnly,
     {{"C:\\RO\\A.WPG", "/D-1"}, {{"WPG", "C:\\DEF"}, {"GLIMRO_KEYS", "M,n"}}, "", true},
     kDenied,
     2,
     "C:\\RO\\A.WPG: C:\\RO "},
    // Before: the two pictures came again and again, 32 times.
    {"TwoLinksAtEachOther",
     TwoLinks,
     {{"C:\\R", "/S", "/D-1"}, {{"GLIMRO_KEYS", "M,M,M,M,n"}}},
     kBannerText +
         Listed({"C:\\R\\A\\A.WPG", "C:\\R\\A\\L\\B.WPG", "C:\\R\\B\\B.WPG", "C:\\R\\B\\L\\A.WPG"}),
     0,
     ""},
    // Before: thousands of pictures, without an end.
    {"ThreeLinksInARing",
     ThreeLinks,
     {{"C:\\R", "/S", "/D-1"}, {{"GLIMRO_KEYS", "M,M,M,n"}}},
     kBannerText + Listed({"C:\\R\\A\\L\\L\\C.WPG", "C:\\R\\B\\L\\C.WPG", "C:\\R\\C\\C.WPG"}),
     0,
     ""},
    // Before: the list went to the printer.
    {"EndOfInputAtTheDevicePrompt",
     OnePicture,
     {{"C:\\P", "/D-1"}, {{"GLIMRO_KEYS", "M,y"}, {"GLIMRO_PRN", "{root}/printer.out"}}},
     kBannerText + Listed({"C:\\P\\A.WPG"}) + kFileQuestion,
     124,
     "No more keys.\n",
     kPrinted.c_str()},
    {"LastLineWithoutItsEndIsAName",
     OnePicture,
     {{"C:\\P", "/D-1"}, {{"GLIMRO_KEYS", "M,y"}}, "list.txt"},
     kBannerText + Listed({"C:\\P\\A.WPG"}) + kFileQuestion,
     0,
     ""},
    // At the start-up prompt end of input stays an empty answer: the default directory.
    {"EndOfInputAtTheStartPromptIsEmpty",
     OnePicture,
     {{}, {{"WPG", "C:\\P"}, {"GLIMRO_KEYS", "ESC"}}},
     kBannerText + kPrompt + "C:\\P\\*.wpg): ",
     0,
     ""},
};

class Mends : public testing::TestWithParam<MendCase> {};

TEST_P(Mends, RightResult) {
  const MendCase& c = GetParam();
  TempTree tree;
  c.Build(tree);
  chmod(tree.Root().c_str(), 0777);  // MarkFile goes here, also for nobody
  Launch l = c.L;
  l.AsNobody = l.AsNobody && getuid() == 0;  // root ignores file modes
  for (auto& [k, v] : l.Env) v = Placed(v, tree);
  const Outcome o = RunGlimro(tree, l);
  for (const char* d : {"R/A", "RO"}) chmod(tree.Host(d).c_str(), 0755);
  EXPECT_EQ(o.Out, c.Out);
  EXPECT_EQ(o.Code, c.Code) << o.Err;
  EXPECT_EQ(o.Err.substr(0, c.Err.size()), c.Err) << o.Err;
  if (c.Marks) {
    EXPECT_EQ(tree.Read("MARKED$$.$$$"), c.Marks);
    EXPECT_FALSE(tree.Exists("printer.out"));
  } else {
    EXPECT_FALSE(tree.Exists("MARKED$$.$$$"));
  }
  if (std::string(c.Name) == "LastLineWithoutItsEndIsAName") {
    EXPECT_EQ(tree.Read("LIST.TXT"), kPrinted + "\f");
  }
}

INSTANTIATE_TEST_SUITE_P(Program, Mends, testing::ValuesIn(kMends), RowName);

}  // namespace
