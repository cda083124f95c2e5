// The 8.3 name rule, DOS wildcards and SplitPath, as tables.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "platform/dos/drives.h"
#include "platform/dos/state.h"
#include "tests/support/rowname.h"

namespace {

struct AliasCase {
  const char* Name;
  std::vector<std::string> Hosts;   // one listing, in byte order
  std::vector<std::string> Shorts;  // the 8.3 name of each
};

// An alias is at most six characters of the base, a tilde and a number, then three of the
// extension. Names that are valid already keep theirs and reserve it: with LONGNA~2.WPG present
// the two long names get 1 and 3. A second digit costs the base a letter (VERYL~10), so the base
// stays within eight. Forbidden characters turn into underscores byte by byte, so the two-byte é
// gives two.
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
  // Only the host name is given; AssignShortNames fills in Short in place and must keep the order,
  // since the results are compared by position.
  for (const std::string& h : GetParam().Hosts) entries.push_back({h, "", 0, ""});
  AssignShortNames(entries);
  std::vector<std::string> got;
  for (const DirEntry& e : entries) got.push_back(e.Short);
  EXPECT_EQ(got, GetParam().Shorts);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortNames, testing::ValuesIn(kAliasCases), RowName);

// A folder of many long names that begin alike: each alias number is found without going
// through all those given before it, so the folder's names take a moment, not minutes.
TEST(ShortNames, ManyAliasesOfOneBase) {
  constexpr int Count = 20000;
  std::vector<DirEntry> entries;
  for (int i = 1; i <= Count; ++i) {
    entries.push_back({"picture_number_" + std::to_string(i) + ".wpg", "", 0, ""});
  }
  // It comes last in the listing but must still hold its number, so real names have to be reserved
  // before the first alias is given. Trying every number from 1 for each name would take about 200
  // million steps.
  entries.push_back({"PICT~100.WPG", "", 0, ""});  // a real name holds one number
  const auto start = std::chrono::steady_clock::now();
  AssignShortNames(entries);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(entries[0].Short, "PICTUR~1.WPG");
  EXPECT_EQ(entries[8].Short, "PICTUR~9.WPG");
  EXPECT_EQ(entries[9].Short, "PICTU~10.WPG");
  EXPECT_EQ(entries[98].Short, "PICTU~99.WPG");
  EXPECT_EQ(entries[99].Short, "PICT~101.WPG");  // 100 is the real name's
  // From the hundredth name on, numbers run one ahead of the position: the 999th gets 1000, and
  // the 20000th gets 20001, whose five digits leave two letters of the base.
  EXPECT_EQ(entries[998].Short, "PIC~1000.WPG");
  EXPECT_EQ(entries[Count - 1].Short, "PI~20001.WPG");
  EXPECT_EQ(entries[Count].Short, "PICT~100.WPG");
  // A set drops duplicates, so equal sizes prove that no two entries share a short name.
  std::set<std::string> names;
  for (const DirEntry& e : entries) names.insert(e.Short);
  EXPECT_EQ(names.size(), entries.size());
  EXPECT_LT(std::chrono::duration<double>(took).count(), 3.0);
}

struct WildCase {
  const char* Name;
  const char* Pattern;
  const char* Entry;
  bool Match;
};

// Base and extension are matched as separate fields. A '?' may match nothing at the end of a
// field, so A?.WPG takes A.WPG, but in ?B.* it uses up the B of "B" and leaves none for the
// letter. A '*' fills the rest of its field and what follows it there is ignored, so A*B.X takes
// AZZ.X. A pattern without a point wants an empty extension.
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

// 74 characters long, of which SplitPath keeps 67, losing the final backslash too. It must stay
// above kSplitCases, because globals in one file are initialized in the order they are defined.
const std::string kLongDir = "C:\\" + std::string(70, 'D') + "\\";

// Here the first point starts the extension, unlike in the alias rule, where the last one does.
// The point counts among the four characters kept, so .WPGX becomes .WPG.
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
  // The expected name is in Base, because the row's Name is the label of the case.
  EXPECT_EQ(s.Name, GetParam().Base);
  EXPECT_EQ(s.Ext, GetParam().Ext);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitPaths, testing::ValuesIn(kSplitCases), RowName);

// A name to be created is cut to eight and three characters and gets no tilde alias. An empty
// result means that no file can be made under the name, as with a wildcard.
TEST(CreatedNames, CutAsDosDoes) {
  EXPECT_EQ(CreatedName("mylist.text"), "MYLIST.TEX");
  EXPECT_EQ(CreatedName("averylongname.t"), "AVERYLON.T");
  EXPECT_EQ(CreatedName("list"), "LIST");
  EXPECT_EQ(CreatedName("a*.txt"), "");
  EXPECT_EQ(CreatedName(""), "");
}

}  // namespace
