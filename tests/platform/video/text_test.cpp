// The console's text screen: teletype output into the 80 x 25 cells, scrolling, and the
// cells drawn in the 8 x 16 font with the cursor.
#include "platform/video/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/rowname.h"

namespace {

// Cells carry no terminator, so the length is passed explicitly. Trailing blanks are cut off,
// which means a space written at the end of a row looks the same as a cell never written. On an
// all-blank row the search returns npos, and npos + 1 wraps to 0, giving "".
std::string Row(const TextScreen& t, int row) {
  std::string s(reinterpret_cast<const char*>(t.Cells[row]), TextColumns);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

struct TeletypeCase {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Rows;  // the first rows; the rest blank
  int Row, Column;                // the cursor after
};

// Exactly one row of text. It must stay above kTeletype, whose initialisers read it: globals in
// one source file are constructed in the order they are defined.
const std::string Full(TextColumns, 'x');

// Wrapping happens as soon as column 79 is filled. After Full the cursor is already at row 1,
// column 0, so a following LF leaves row 1 empty, and a backspace returns to row 0, column 79,
// where Y replaces the last x and wraps again. Tab stops are 8 apart: b lands in column 8 and the
// second tab goes from 9 to 16. One literal is split before its b because \x01b would be read as a
// single hex escape.
const TeletypeCase kTeletype[] = {
    {"LinesEndInLf", "ab\ncd", {"ab", "cd"}, 1, 2},
    {"CrGoesToColumnZero", "abc\rX", {"Xbc"}, 0, 1},
    {"BackspaceMovesBackOnly", "abc\b\bX", {"aXc"}, 0, 2},
    {"BackspaceSpaceBackspaceErases", "abc\b \b", {"ab"}, 0, 2},
    {"BackspaceAtTheTopLeftStays", "\bA", {"A"}, 0, 1},
    {"BackspaceFromColumnZeroGoesUp", Full + "\bY", {Full.substr(0, 79) + "Y"}, 1, 0},
    {"LastColumnWraps", Full + "y", {Full, "y"}, 1, 1},
    {"LfAfterAFullRowIsOneMoreLine", Full + "\ny", {Full, "", "y"}, 2, 1},
    {"TabToTheNextStop", "a\tb\t", {"a       b"}, 0, 16},
    {"OtherControlsNotShown",
     "a\x07\x1b\x01"
     "b",
     {"ab"},
     0,
     2},
    {"CodesAbove127Shown", "\xc9\xcd\xbb", {"\xc9\xcd\xbb"}, 0, 3},
};

class Teletype : public testing::TestWithParam<TeletypeCase> {};

TEST_P(Teletype, CellsAndCursor) {
  const TeletypeCase& c = GetParam();
  TextScreen t;
  ClearText(t);
  WriteText(t, c.Bytes.data(), c.Bytes.size());
  // Every row is compared, not just the listed ones, so a stray write further down fails too.
  for (int r = 0; r < TextRows; ++r) {
    EXPECT_EQ(Row(t, r), r < static_cast<int>(c.Rows.size()) ? c.Rows[r] : "") << "row " << r;
  }
  EXPECT_EQ(t.Row, c.Row);
  EXPECT_EQ(t.Column, c.Column);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Teletype, testing::ValuesIn(kTeletype),
                         [](const testing::TestParamInfo<TeletypeCase>& i) {
                           return i.param.Name;
                         });

TEST(TextScreen, ScrollsUpALineWhenTheCursorPassesTheLastRow) {
  TextScreen t;
  ClearText(t);
  for (int i = 0; i < TextRows; ++i) {
    std::string line = "line " + std::to_string(i) + "\n";
    WriteText(t, line.data(), line.size());
  }
  EXPECT_EQ(Row(t, 0), "line 1");
  EXPECT_EQ(Row(t, 23), "line 24");
  EXPECT_EQ(Row(t, 24), "");
  EXPECT_EQ(t.Row, 24);
  EXPECT_EQ(t.Column, 0);
  // A full last row wraps into a scroll as well.
  std::string more = Full + "z";
  WriteText(t, more.data(), more.size());
  EXPECT_EQ(Row(t, 0), "line 2");
  EXPECT_EQ(Row(t, 23), Full);
  EXPECT_EQ(Row(t, 24), "z");
}

TEST(TextFont, VgaGlyphsFromTheConsoleFonts) {
  // Twelve values are listed; the remaining four rows are zero by initialisation.
  const uint8_t a[16] = {0, 0, 0x10, 0x38, 0x6c, 0xc6, 0xc6, 0xfe, 0xc6, 0xc6, 0xc6, 0xc6};
  EXPECT_EQ(std::vector<uint8_t>(TextGlyph('A'), TextGlyph('A') + 16),
            std::vector<uint8_t>(a, a + 16));
  // The double box corner has its double lines; the lower half block fills rows 8 to 15.
  EXPECT_EQ(TextGlyph(201)[6], 0x3f);
  EXPECT_EQ(TextGlyph(201)[7], 0x30);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(TextGlyph(220)[y], y < 8 ? 0 : 0xff) << y;
  for (int y = 0; y < 16; ++y) EXPECT_EQ(TextGlyph(' ')[y], 0) << y;
}

TEST(TextScreen, DrawnLightGreyOnBlackWithTheCursor) {
  TextScreen t;
  ClearText(t);
  WriteText(t, "\nA", 2);  // 'A' at row 1, column 0; the cursor at row 1, column 1
  auto s = std::make_unique<Screen>();
  TakeTextStorage(*s);
  // Prefilled with a value that is neither 0 nor expected anywhere, so the zero checks below prove
  // that the background is painted, not merely left alone.
  std::memset(s->Pixels, 9, s->Capacity);
  DrawText(t, true, *s);
  ASSERT_EQ(s->Width, 640);
  ASSERT_EQ(s->Height, 400);
  EXPECT_EQ(s->Palette[0][0] | s->Palette[0][1] | s->Palette[0][2], 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(s->Palette[TextInk][k], 0xAA);
  // Uses 640 as the row stride, which holds because the width was asserted above.
  auto at = [&](int x, int y) { return s->Pixels[y * 640 + x]; };
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Bit 7 is the leftmost pixel. Row 2 of 'A' is 0x10, and 0x10 << 3 is 0x80, so only x = 3 is
      // lit there.
      ASSERT_EQ(at(x, 16 + y), (TextGlyph('A')[y] << x) & 0x80 ? TextInk : 0) << x << "," << y;
      ASSERT_EQ(at(8 + x, 16 + y), y == 13 || y == 14 ? TextInk : 0) << x << "," << y;
      ASSERT_EQ(at(x, y), 0) << x << "," << y;
    }
  }
  EXPECT_EQ(at(639, 399), 0);
  // Drawn over the same screen, so the cursor lines lit by the first call have to be painted back
  // to 0.
  DrawText(t, false, *s);  // the blink's dark phase
  for (int y = 0; y < 16; ++y) ASSERT_EQ(at(8, 16 + y), 0) << y;
}

}  // namespace
