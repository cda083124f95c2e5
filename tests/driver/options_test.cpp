// The option parser, the /D number and the default directory, in-process.
#include "driver/options.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/rowname.h"

namespace {

// Expected for a /D number that is refused. Parsing still succeeds and goes on, so the rows with
// this text have Ok true.
const char* const kBadSeconds = "\nInvalid number of seconds\n";
// Expected when a parameter has no known letter in second place, which also makes ParseOptions
// return false.
const char* const kUsage =
    "Invalid argument\n\n"
    "Usage:  GLIMRO <file and/or path> [/S] [/W] [/Dseconds]\n"
    "        /S   Recurse subdirs\n"
    "        /D   Change picture after x seconds\n"
    "        /W   Surpress warning messages\n\n";

// One command line and the state it must leave. The fields are checked even when Ok is false,
// since options read before the bad parameter stay set.
struct OptionCase {
  const char* Name;
  std::vector<std::string> Params;
  bool Ok;
  bool Recurse;
  bool Warnings;
  // 200000 stands where no /D was given; a refused number leaves 0, not that default.
  int32_t Seconds;
  std::string Output;
};

// Rows print as their names in test listings.
void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << c.Name;
}

// The first character of a parameter is ignored and the second, in either case, picks the option:
// "xW" turns warnings off. Zero is refused but negatives pass. Hex wraps where decimal does not:
// $FFFFFFFF gives -1, while 2147483648 is refused. Parsing stops at an unknown letter, so in
// QAfterS the /S counts and the /W after /Q does not.
const OptionCase kOptionCases[] = {
    {"None", {}, true, false, true, 200000, ""},
    {"LowerD15", {"/d15"}, true, false, true, 15, ""},
    {"TrailingLetter", {"/D15x"}, true, false, true, 0, kBadSeconds},
    {"DAlone", {"/D"}, true, false, true, 0, kBadSeconds},
    {"DZero", {"/D0"}, true, false, true, 0, kBadSeconds},
    {"DMinusZero", {"/D-0"}, true, false, true, 0, kBadSeconds},
    {"DNegative", {"/D-5"}, true, false, true, -5, ""},
    {"DPlus", {"/D+7"}, true, false, true, 7, ""},
    {"DBlanks", {"/D  12"}, true, false, true, 12, ""},
    {"DBlankAfter", {"/D12 "}, true, false, true, 0, kBadSeconds},
    {"DHex", {"/D$1F"}, true, false, true, 31, ""},
    {"DHexAllOnes", {"/D$FFFFFFFF"}, true, false, true, -1, ""},
    {"DHexNegated", {"/D-$10"}, true, false, true, -16, ""},
    {"DHexNineDigits", {"/D$000000001"}, true, false, true, 0, kBadSeconds},
    {"DDollarAlone", {"/D$"}, true, false, true, 0, kBadSeconds},
    {"DTooLarge", {"/D2147483648"}, true, false, true, 0, kBadSeconds},
    {"DLargest", {"/D2147483647"}, true, false, true, 2147483647, ""},
    {"DSmallest", {"/D-2147483648"}, true, false, true, INT32_MIN, ""},
    {"DTooSmall", {"/D-2147483649"}, true, false, true, 0, kBadSeconds},
    {"DBadThenGood", {"/Dx", "/D9"}, true, false, true, 9, kBadSeconds},
    {"SAnything", {"/Sanything"}, true, true, true, 200000, ""},
    {"AnyFirstChar", {"-s", "xW"}, true, true, false, 200000, ""},
    {"QAfterS", {"/S", "/Q", "/W"}, false, true, true, 200000, kUsage},
    {"LoneSlash", {"/"}, false, false, true, 200000, kUsage},
    {"EmptyParam", {""}, false, false, true, 200000, kUsage},
};

class ParseOptionsTest : public testing::TestWithParam<OptionCase> {};

TEST_P(ParseOptionsTest, SetsFieldsAndWrites) {
  const OptionCase& c = GetParam();
  Options o;
  // Capture has to start before the call, because the messages go to standard output and are
  // compared whole; a row with empty Output also proves that nothing was printed.
  testing::internal::CaptureStdout();
  const bool ok = ParseOptions(c.Params, o);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ok, c.Ok);
  EXPECT_EQ(o.RecurseSubdirs, c.Recurse);
  EXPECT_EQ(o.ShowWarnings, c.Warnings);
  EXPECT_EQ(o.AdvanceSeconds, c.Seconds);
  EXPECT_EQ(out, c.Output);
}

INSTANTIATE_TEST_SUITE_P(Options, ParseOptionsTest, testing::ValuesIn(kOptionCases), RowName);

// These two letters are accepted although the usage text does not list them.
TEST(ParseOptions, MonoAndPaletteLetters) {
  Options o;
  ASSERT_TRUE(ParseOptions({"/m", "/P"}, o));
  EXPECT_TRUE(o.MonoBitmaps);
  EXPECT_TRUE(o.LoadPalette);
}

struct DirCase {
  const char* Name;
  const char* Value;
  const char* Want;
};

// Rows print as their names in test listings.
void PrintTo(const DirCase& c, std::ostream* os) {
  *os << c.Name;
}

// One leading blank is dropped, then a backslash is added unless the value ends in one: "  X"
// becomes " X\". A lone backslash gives an empty result, as an empty value does.
const DirCase kDirCases[] = {
    {"Plain", "C:\\PICS", "C:\\PICS\\"},
    {"TrailingBackslash", "C:\\PICS\\", "C:\\PICS\\"},
    {"LeadingBlank", " C:\\PICS", "C:\\PICS\\"},
    {"BlankAndBackslash", " D:\\ART\\", "D:\\ART\\"},
    {"OnlyOneBlankDropped", "  X", " X\\"},
    {"LoneBackslash", "\\", ""},
    {"Empty", "", ""},
};

class DefaultDirTest : public testing::TestWithParam<DirCase> {};

TEST_P(DefaultDirTest, FromValue) {
  EXPECT_EQ(MakeDefaultDir(GetParam().Value), GetParam().Want);
}

INSTANTIATE_TEST_SUITE_P(DefaultDir, DefaultDirTest, testing::ValuesIn(kDirCases), RowName);

}  // namespace
