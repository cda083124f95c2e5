// The 8.3 name rule, DOS wildcards and SplitPath, as tables.
#include <gtest/gtest.h>

#include "platform/dos/drives.h"
#include "platform/dos/state.h"
#include "tests/support/rowname.h"

namespace {

struct AliasCase {
  const char* Name;
  std::vector<std::string> Hosts;   // one listing, in byte order
  std::vector<std::string> Shorts;  // the 8.3 name of each
};

const AliasCase kAliasCases[] = {
    {"ValidNameUpperCased", {"readme.txt"}, {"README.TXT"}},
    {"ValidNameKept", {"README.TXT"}, {"README.TXT"}},
    {"AllowedPunctuation", {"-@{}.~!"}, {"-@{}.~!"}},
    {"LongBase", {"longfilename.wpg"}, {"LONGFI~1.WPG"}},
    {"NineCharacters", {"abcdefghi"}, {"ABCDEF~1"}},
    {"LeadingDotOnly", {".bashrc"}, {"BASHRC~1"}},
    {"LeadingDotWithExtension", {".config.old"}, {"CONFIG~1.OLD"}},
    {"BlanksDropped", {"my file.text"}, {"MYFILE~1.TEX"}},
    {"LastDotStartsExtension", {"archive.tar.gz"}, {"ARCHIV~1.GZ"}},
    {"TrailingDot", {"abc."}, {"ABC~1"}},
    {"OnlyDots", {"..."}, {"_~1"}},
    {"ForbiddenCharacters", {"[x]+y.a;b"}, {"_X__Y~1.A_B"}},
    {"HighBytes", {"caf\xc3\xa9.wpg"}, {"CAF__~1.WPG"}},
    {"LongExtension", {"name.jpeg"}, {"NAME~1.JPE"}},
    {"CaseTwinGetsAlias", {"A.TXT", "a.txt"}, {"A.TXT", "A~1.TXT"}},
    {"RealNameKeepsItsNumber",
     {"LONGNA~2.WPG", "longname1.wpg", "longname2.wpg"},
     {"LONGNA~2.WPG", "LONGNA~1.WPG", "LONGNA~3.WPG"}},
    {"TenthAliasCutsBase",
     {"verylongname01", "verylongname02", "verylongname03", "verylongname04", "verylongname05",
      "verylongname06", "verylongname07", "verylongname08", "verylongname09", "verylongname10"},
     {"VERYLO~1", "VERYLO~2", "VERYLO~3", "VERYLO~4", "VERYLO~5", "VERYLO~6", "VERYLO~7",
      "VERYLO~8", "VERYLO~9", "VERYL~10"}},
};

class ShortNames : public testing::TestWithParam<AliasCase> {};

TEST_P(ShortNames, FollowTheRule) {
  std::vector<DirEntry> entries;
  for (const std::string& h : GetParam().Hosts) entries.push_back({h, "", 0, ""});
  AssignShortNames(entries);
  std::vector<std::string> got;
  for (const DirEntry& e : entries) got.push_back(e.Short);
  EXPECT_EQ(got, GetParam().Shorts);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortNames, testing::ValuesIn(kAliasCases), RowName);

struct WildCase {
  const char* Name;
  const char* Pattern;
  const char* Entry;
  bool Match;
};

const WildCase kWildCases[] = {
    {"StarDotStarAll", "*.*", "A.WPG", true},
    {"StarDotStarNoExtension", "*.*", "README", true},
    {"StarExtension", "*.WPG", "A.WPG", true},
    {"ExtensionDiffers", "*.WPG", "A.WP", false},
    {"LowerCasePattern", "*.wpg", "A.WPG", true},
    {"StarAloneWantsNoExtension", "*", "A.WPG", false},
    {"StarAloneNoExtension", "*", "README", true},
    {"StarDotNoExtension", "*.", "README", true},
    {"QuestionNoneAtEnd", "A?.WPG", "A.WPG", true},
    {"QuestionOne", "A?.WPG", "AB.WPG", true},
    {"QuestionNotTwo", "A?.WPG", "ABC.WPG", false},
    {"QuestionNeedsOneInside", "?B.*", "B", false},
    {"StarFillsItsField", "A*B.X", "AZZ.X", true},
    {"ExtensionQuestionEnd", "*.W??", "A.W", true},
    {"ExtensionLetterAfterQuestion", "*.W?G", "A.W", false},
    {"LongPatternCut", "LONGFILENAME.WPG", "LONGFILE.WPG", true},
    {"DotMatchesAll", "*.*", ".", true},
    {"DotDotMatchesAll", "*.*", "..", true},
    {"DotNotByExtension", "*.WPG", ".", false},
};

class Wildcards : public testing::TestWithParam<WildCase> {};

TEST_P(Wildcards, MatchAsDosDoes) {
  EXPECT_EQ(MatchPattern(GetParam().Pattern, GetParam().Entry), GetParam().Match);
}

INSTANTIATE_TEST_SUITE_P(Table, Wildcards, testing::ValuesIn(kWildCases), RowName);

struct SplitCase {
  const char* Name;
  std::string Path;
  std::string Dir, Base, Ext;
};

const std::string kLongDir = "C:\\" + std::string(70, 'D') + "\\";

const SplitCase kSplitCases[] = {
    {"Full", "C:\\PICS\\A.WPG", "C:\\PICS\\", "A", ".WPG"},
    {"DriveOnly", "C:A.WPG", "C:", "A", ".WPG"},
    {"NameOnly", "A", "", "A", ""},
    {"NameAndExtensionCut", "C:\\PICS\\LONGNAMEXX.WPGX", "C:\\PICS\\", "LONGNAME", ".WPG"},
    {"FirstPointStartsExtension", "C:\\A.B.C", "C:\\", "A", ".B.C"},
    {"Root", "\\", "\\", "", ""},
    {"DirectoryCut", kLongDir + "F.WPG", kLongDir.substr(0, 67), "F", ".WPG"},
};

class SplitPaths : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitPaths, CutEachPart) {
  SplitParts s = SplitPath(GetParam().Path);
  EXPECT_EQ(s.Dir, GetParam().Dir);
  EXPECT_EQ(s.Name, GetParam().Base);
  EXPECT_EQ(s.Ext, GetParam().Ext);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitPaths, testing::ValuesIn(kSplitCases), RowName);

TEST(CreatedNames, CutAsDosDoes) {
  EXPECT_EQ(CreatedName("mylist.text"), "MYLIST.TEX");
  EXPECT_EQ(CreatedName("averylongname.t"), "AVERYLON.T");
  EXPECT_EQ(CreatedName("list"), "LIST");
  EXPECT_EQ(CreatedName("a*.txt"), "");
  EXPECT_EQ(CreatedName(""), "");
}

}  // namespace
