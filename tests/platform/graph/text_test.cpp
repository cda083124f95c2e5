// Graphics text: metrics by the formulas (checked against the Hershey files read here
// independently of the generated font), the text settings, and drawing with the bitmap
// and the stroked fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "platform/graph/graph.h"
#include "platform/video/backends.h"
#include "tests/support/rowname.h"

namespace {

// Checks text sizes against formulas and drawn text against pixels, on graphs that need no
// display. ReadHershey gets the advances and cell heights straight from the font files, Units adds
// them up for a string, and Expected scales the sum to pixels, giving a second route to the
// numbers TextWidth and TextHeight return. The settings tests change font, size and ratio in
// sequence and watch the metrics, and the drawing tests scan the screen for ink. SetTextStyle
// resets the user ratio, so tests that use a ratio set the style first.
std::unique_ptr<GraphState> Headless(Adapter adapter = Adapter::Vga) {
  auto g = std::make_unique<GraphState>();
  InitHeadlessGraph(*g, adapter);
  return g;
}

// The advances and the cell of a Hershey font, read straight from its .jhf file.
struct Hershey {
  // Indexed by character code minus 32, covering the 95 printable codes 32 to 126.
  int Advance[95] = {};
  // The smallest and largest y over the strokes of the whole font. As y grows downwards, Bottom -
  // Top is the cell's height.
  int Top = 0, Bottom = 0;
};

Hershey ReadHershey(const char* path) {
  Hershey h;
  std::ifstream in(path);
  std::string line;
  bool first = true;
  for (int i = 0; i < 95 && std::getline(in, line); ++i) {
    // A record keeps its number of coordinate pairs in columns 5 to 7 and the pairs from column 8.
    // A long glyph runs on over further lines, which are joined until enough characters are there.
    int count = std::stoi(line.substr(5, 3));
    std::string pairs = line.substr(8);
    while (static_cast<int>(pairs.size()) < 2 * count && std::getline(in, line)) pairs += line;
    // The first pair is the glyph's left and right bound. Both are letters offset from 'R', and
    // the offset cancels out: bounds 'J' and 'Z' give 16.
    h.Advance[i] = pairs[1] - pairs[0];
    for (int j = 1; j < count; ++j) {
      // A blank in the first place marks a pen lift, not a point, and would spoil the extremes.
      if (pairs[2 * j] == ' ') continue;
      int y = pairs[2 * j + 1] - 'R';
      // The first real point sets both limits, so a font that lay wholly on one side of zero would
      // still be measured correctly.
      if (first || y < h.Top) h.Top = y;
      if (first || y > h.Bottom) h.Bottom = y;
      first = false;
    }
  }
  return h;
}

const Hershey& Triplex() {
  // Read at the first use and kept, so the file is parsed once per process. The Hershey fonts must
  // be installed at this path.
  static const Hershey h = ReadHershey("/usr/share/hershey-fonts/rowmant.jhf");
  return h;
}
const Hershey& Small() {
  static const Hershey h = ReadHershey("/usr/share/hershey-fonts/rowmans.jhf");
  return h;
}

int Units(const Hershey& h, const std::string& s) {
  int u = 0;
  // Going through unsigned char makes a byte such as 0xFF the code 255 rather than a negative
  // number. Codes without a glyph add 0.
  for (unsigned char c : s) u += c >= 32 && c <= 126 ? h.Advance[c - 32] : 0;
  return u;
}

// round(units * k * mul/div * size/4), k making the Triplex cell 30 pixels at size 4.
int Expected(int units, int mul, int div, int size) {
  // The same k serves both stroked fonts, so the small one keeps its proportion to Triplex.
  // Rounding happens once, at the end: the Triplex cell at size 4 with ratio 199/100 is 30 * 1.99
  // = 59.7, giving 60.
  double k = 30.0 / (Triplex().Bottom - Triplex().Top);
  return static_cast<int>(std::lround(units * k * mul / div * size / 4.0));
}

struct WidthCase {
  const char* Name;
  int Font, Size, MulX, DivX, MulY, DivY;
  const char* Text;
};

const WidthCase kWidths[] = {
    {"TriplexPlain", TriplexFont, 4, 1, 1, 1, 1, "Hello, World"},
    {"TriplexWide", TriplexFont, 4, 150, 100, 100, 100, "WPG pictures"},
    {"TriplexNarrowTall", TriplexFont, 4, 37, 100, 220, 100, "iiiiiiil"},
    {"TriplexSize1", TriplexFont, 1, 1, 1, 1, 1, "The quick brown fox"},
    {"TriplexSize7", TriplexFont, 7, 3, 7, 9, 5, "~{|}"},
    {"SmallFixed", SmallFont, 4, 135, 100, 220, 100, "Plain text record"},
    {"SmallSize2", SmallFont, 2, 1, 1, 1, 1, "abc XYZ 012"},
};

class Widths : public testing::TestWithParam<WidthCase> {};

TEST_P(Widths, FollowTheFormulas) {
  const WidthCase& c = GetParam();
  auto g = Headless();
  SetTextStyle(*g, c.Font, HorizDir, c.Size);
  // This must follow SetTextStyle, which would put the ratio back to 1.
  SetUserCharSize(*g, c.MulX, c.DivX, c.MulY, c.DivY);
  const Hershey& h = c.Font == TriplexFont ? Triplex() : Small();
  int n = static_cast<int>(std::strlen(c.Text));
  // The width uses the x ratio and the height below the y ratio, so a case with different ratios
  // would show them swapped.
  EXPECT_EQ(TextWidth(*g, c.Text, n), Expected(Units(h, c.Text), c.MulX, c.DivX, c.Size));
  int height = Expected(h.Bottom - h.Top, c.MulY, c.DivY, c.Size);
  EXPECT_EQ(TextHeight(*g, c.Text, n), height);
  EXPECT_EQ(TextHeight(*g, "", 0), height);  // the same whatever the string
}

INSTANTIATE_TEST_SUITE_P(Fonts, Widths, testing::ValuesIn(kWidths), RowName);

TEST(Metrics, TriplexCellIs30PixelsAtSize4) {
  auto g = Headless();
  SetTextStyle(*g, TriplexFont, HorizDir, 4);
  EXPECT_EQ(TextHeight(*g, "A", 1), 30);
  SetUserCharSize(*g, 100, 100, 50, 100);
  EXPECT_EQ(TextHeight(*g, "A", 1), 15);
}

TEST(Metrics, WidthIsRoundedOnceOnTheSum) {
  auto g = Headless();
  SetTextStyle(*g, TriplexFont, HorizDir, 4);
  // At 1/3 of the width per-glyph rounding would drift from the rounded sum.
  SetUserCharSize(*g, 1, 3, 1, 1);
  std::string s(40, 'i');
  int one = TextWidth(*g, "i", 1);
  int all = TextWidth(*g, s.c_str(), 40);
  EXPECT_EQ(all, Expected(40 * Triplex().Advance['i' - 32], 1, 3, 4));
  // Shows that the case can tell the two ways of rounding apart; if 40 rounded widths gave the
  // same total, the line above would prove little.
  EXPECT_NE(all, 40 * one);
}

TEST(Metrics, CodesWithoutGlyphAdvanceNothing) {
  auto g = Headless();
  SetTextStyle(*g, TriplexFont, HorizDir, 4);
  // The carriage return in the middle adds no width and does not end the string.
  EXPECT_EQ(TextWidth(*g, "A\rB", 3), TextWidth(*g, "AB", 2));
  EXPECT_EQ(TextWidth(*g, "\x80\xff", 2), 0);
  EXPECT_EQ(TextWidth(*g, "", 0), 0);
}

TEST(Metrics, BitmapFontCellsAreEightTimesTheSize) {
  auto g = Headless();
  EXPECT_EQ(TextWidth(*g, "abc", 3), 24);
  EXPECT_EQ(TextHeight(*g, "abc", 3), 8);
  EXPECT_EQ(TextWidth(*g, "a\rb\xdb", 4), 24);  // CR has no glyph; 219 has one
  SetTextStyle(*g, DefaultFont, HorizDir, 3);
  EXPECT_EQ(TextWidth(*g, "abc", 3), 72);
  EXPECT_EQ(TextHeight(*g, "", 0), 24);
  SetUserCharSize(*g, 2, 1, 2, 1);  // the ratio is for the stroked fonts only
  EXPECT_EQ(TextWidth(*g, "abc", 3), 72);
}

TEST(Settings, UserCharSizeIgnoredBeyondTheScreen) {
  auto g = Headless(Adapter::Cga);
  SetTextStyle(*g, TriplexFont, HorizDir, 4);
  // CGA has 200 rows, so GetMaxY is 199 and this is the largest y value taken.
  SetUserCharSize(*g, 135, 100, 199, 100);
  int accepted = TextHeight(*g, "A", 1);
  EXPECT_EQ(accepted, Expected(Triplex().Bottom - Triplex().Top, 199, 100, 4));
  SetUserCharSize(*g, 135, 100, 200, 100);  // a y value above GetMaxY
  EXPECT_EQ(TextHeight(*g, "A", 1), accepted);
  // The divisor has the same limit as the multiplier. The refused call leaves the earlier ratio in
  // force.
  SetUserCharSize(*g, 100, 100, 100, 200);
  EXPECT_EQ(TextHeight(*g, "A", 1), accepted);
  SetUserCharSize(*g, 640, 100, 100, 100);  // an x value above GetMaxX
  EXPECT_EQ(TextHeight(*g, "A", 1), accepted);
  // 639 equals GetMaxX and is taken, so the height goes back to 30 through the new y ratio of 1.
  SetUserCharSize(*g, 639, 100, 100, 100);
  EXPECT_EQ(TextHeight(*g, "A", 1), 30);
  EXPECT_EQ(TextWidth(*g, "A", 1), Expected(Triplex().Advance['A' - 32], 639, 100, 4));
}

TEST(Settings, TextStyleResetsTheRatio) {
  auto g = Headless();
  SetTextStyle(*g, TriplexFont, HorizDir, 4);
  SetUserCharSize(*g, 300, 100, 300, 100);
  EXPECT_EQ(TextHeight(*g, "A", 1), 90);
  SetTextStyle(*g, TriplexFont, HorizDir, 4);
  EXPECT_EQ(TextHeight(*g, "A", 1), 30);
}

TEST(Settings, FontThatCannotLoadFallsBackToDefault) {
  auto g = std::make_unique<GraphState>();
  ASSERT_TRUE(SelectVideo(*g, FindVideoBackend("headless"), "vga"));
  RegisterBGIdriver(*g, BuiltIn::EgaVgaDriver);  // the Triplex font is not registered
  // Driver 0 asks for detection; InitGraph writes the driver it chose back into the variable.
  int driver = 0, mode = 0;
  InitGraph(*g, driver, mode, "");
  ASSERT_GT(driver, 0);
  SetTextStyle(*g, TriplexFont, HorizDir, 4);
  EXPECT_EQ(GraphResult(*g), GrFontNotFound);
  // The fallback drops the requested size too: the bitmap font at size 4 would be 32 pixels high,
  // and 8 means size 1.
  EXPECT_EQ(TextHeight(*g, "A", 1), 8);
  SetTextStyle(*g, SmallFont, HorizDir, 4);  // the small font always loads
  EXPECT_EQ(GraphResult(*g), GrOk);
  EXPECT_EQ(TextHeight(*g, "A", 1), Expected(Small().Bottom - Small().Top, 1, 1, 4));
  // An unknown font number reports a different error from a missing font but ends in the same
  // state: default font, size 1.
  SetTextStyle(*g, 9, HorizDir, 4);
  EXPECT_EQ(GraphResult(*g), GrInvalidFontNum);
  EXPECT_EQ(g->Font, DefaultFont);
  EXPECT_EQ(g->CharSize, 1);
}

// The bitmap font's glyphs of some code page characters, as rows of '#' and '.'.
std::string Cell(const GraphState& g, int x, int y, int size, int colour) {
  std::string s;
  for (int r = 0; r < 8 * size; ++r) {
    for (int c = 0; c < 8 * size; ++c) {
      s += g.screen.Pixels[(y + r) * g.screen.Width + x + c] == colour ? '#' : '.';
    }
    s += '\n';
  }
  return s;
}

TEST(BitmapFont, ShowsTheCodePageCharacters) {
  auto g = Headless();
  OutTextXY(*g, 0, 0, "\xdb\xdf\xdc\xb3 ", 5);  // full, upper and lower block, bar, space
  std::string full;
  for (int r = 0; r < 8; ++r) full += "########\n";
  EXPECT_EQ(Cell(*g, 0, 0, 1, 15), full);
  std::string upper, lower;
  for (int r = 0; r < 8; ++r) {
    upper += r < 4 ? "########\n" : "........\n";
    lower += r < 4 ? "........\n" : "########\n";
  }
  EXPECT_EQ(Cell(*g, 8, 0, 1, 15), upper);
  EXPECT_EQ(Cell(*g, 16, 0, 1, 15), lower);
  std::string bar = Cell(*g, 24, 0, 1, 15);
  // Offset 63 is row 7, the last one, so the bar is compared at its top and bottom.
  EXPECT_EQ(bar.substr(0, 9), bar.substr(63, 9));  // a vertical line, the same in every row
  EXPECT_NE(bar.substr(0, 9), "........\n");
  std::string blank;
  for (int r = 0; r < 8; ++r) blank += "........\n";
  EXPECT_EQ(Cell(*g, 32, 0, 1, 15), blank);
}

TEST(BitmapFont, CaptionAtTopLeftInTheHighestColour) {
  // Sixteen colours and two, where the highest colour is 15 and 1. Both screens are 640 wide,
  // which the fixed row length below relies on.
  for (Adapter a : {Adapter::Vga, Adapter::Cga}) {
    auto g = Headless(a);
    int top = GetMaxColor(*g);
    // A reference drawing of the caption's glyphs one by one, on a blank screen.
    const char* caption = "File: C:\\PICS\\A.WPG Press a key for next, ESC to exit.";
    int n = static_cast<int>(std::strlen(caption));
    for (int i = 0; i < n; ++i) OutTextXY(*g, 8 * i, 0, caption + i, 1);
    auto want = std::make_unique<uint8_t[]>(8 * 640);
    std::memcpy(want.get(), g->screen.Pixels, 8 * 640);
    // The caption itself over a background of colour 0 and 1 stripes: clear bits of the
    // glyphs must leave the stripes as they were.
    for (int i = 0; i < 640 * 9; ++i) g->screen.Pixels[i] = static_cast<uint8_t>(i / 640 % 2);
    // Puts the position at the top left and the colour at the highest, while the stripes stay on
    // the screen. OutText starts from the current position, so this has to come before it.
    GraphDefaults(*g);
    OutText(*g, caption, n);
    int set = 0;
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 640; ++x) {
        int got = g->screen.Pixels[y * 640 + x];
        // The y < 8 test comes first because the reference copy has eight rows; row 8 is read to
        // catch anything drawn below the text.
        bool ink = y < 8 && x < 8 * n && want[y * 640 + x] == top;
        set += ink;
        ASSERT_EQ(got, ink ? top : y % 2) << x << "," << y;
      }
    }
    // Without some ink the comparison would also pass for text that was never drawn.
    EXPECT_GT(set, 200);
    EXPECT_EQ(GetX(*g), 8 * n);
    EXPECT_EQ(GetY(*g), 0);
  }
}

TEST(BitmapFont, SizeScalesEachBit) {
  auto g = Headless();
  OutTextXY(*g, 0, 0, "A", 1);
  std::string one = Cell(*g, 0, 0, 1, 15);
  SetTextStyle(*g, DefaultFont, HorizDir, 2);
  OutTextXY(*g, 100, 100, "A", 1);
  std::string two = Cell(*g, 100, 100, 2, 15);
  for (int r = 0; r < 16; ++r) {
    // Rows are 17 characters apart at size 2 and 9 at size 1. Halving r and c finds the bit that
    // each 2 x 2 square came from.
    for (int c = 0; c < 16; ++c) ASSERT_EQ(two[r * 17 + c], one[r / 2 * 9 + c / 2]);
  }
}

TEST(BitmapFont, BottomJustifiedPutsTheLastRowOnY) {
  auto g = Headless();
  OutTextXY(*g, 0, 0, "\xdb", 1);
  SetTextJustify(*g, LeftText, BottomText);
  OutTextXY(*g, 20, 50, "\xdb", 1);
  // The full block shows the extent: eight rows ending on y = 50 are 43 to 50, with 42 and 51
  // blank.
  EXPECT_EQ(g->screen.Pixels[50 * 640 + 20], 15);
  EXPECT_EQ(g->screen.Pixels[51 * 640 + 20], 0);
  EXPECT_EQ(g->screen.Pixels[43 * 640 + 20], 15);
  EXPECT_EQ(g->screen.Pixels[42 * 640 + 20], 0);
}

TEST(OutText, MovesThePositionByTheWidthWhenLeftJustified) {
  auto g = Headless();
  SetTextStyle(*g, TriplexFont, HorizDir, 4);
  SetUserCharSize(*g, 120, 100, 100, 100);
  MoveTo(*g, 10, 200);
  OutText(*g, "Hi", 2);
  EXPECT_EQ(GetX(*g), 10 + TextWidth(*g, "Hi", 2));
  EXPECT_EQ(GetY(*g), 200);
  SetTextJustify(*g, RightText, TopText);
  int x = GetX(*g);
  // Right-justified text leaves the position alone, and so does OutTextXY whatever the
  // justification.
  OutText(*g, "Hi", 2);
  EXPECT_EQ(GetX(*g), x);
  OutTextXY(*g, 300, 300, "Hi", 2);
  EXPECT_EQ(GetX(*g), x);
}

// The rows holding ink in a band of the screen, and whether any ink is not in colour c.
void InkRows(const GraphState& g, int& first, int& last, bool& other, int c) {
  first = -1;
  last = -1;
  other = false;
  for (int y = 0; y <= g.MaxY; ++y) {
    for (int x = 0; x <= g.MaxX; ++x) {
      int p = g.screen.Pixels[y * g.screen.Width + x];
      if (p == 0) continue;
      other |= p != c;
      if (first < 0) first = y;
      last = y;
    }
  }
}

TEST(StrokedFont, CellTopOrBottomOnTheGivenRow) {
  std::string all;
  for (int c = 32; c < 127; ++c) all += static_cast<char>(c);
  int n = static_cast<int>(all.size());
  auto g = Headless();
  SetColor(*g, 5);
  SetTextStyle(*g, TriplexFont, HorizDir, 1);  // all 95 glyphs fit across
  // Height is 30 * 4 / 1 * 1/4 = 30, while the width is an eighth of that at size 4, which lets
  // the whole alphabet fit on 640 columns.
  SetUserCharSize(*g, 1, 2, 4, 1);             // a 30-pixel cell
  ASSERT_LT(TextWidth(*g, all.c_str(), n), 640);
  ASSERT_EQ(TextHeight(*g, "", 0), 30);
  OutTextXY(*g, 0, 100, all.c_str(), n);
  int first, last;
  bool other;
  InkRows(*g, first, last, other, 5);
  EXPECT_EQ(first, 100);
  // Stroke coordinates include both ends of the cell, so ink reaches 30 rows below the top and
  // covers 31 rows.
  EXPECT_EQ(last, 130);
  EXPECT_FALSE(other);
  auto top = std::make_unique<uint8_t[]>(g->screen.Capacity);
  // The copy is needed because the same screen is cleared for the second drawing. Bottom-justified
  // on 130 must match top-justified on 100 pixel for pixel.
  std::memcpy(top.get(), g->screen.Pixels, g->screen.Capacity);
  std::memset(g->screen.Pixels, 0, g->screen.Capacity);
  SetTextJustify(*g, LeftText, BottomText);
  OutTextXY(*g, 0, 130, all.c_str(), n);
  EXPECT_EQ(std::memcmp(top.get(), g->screen.Pixels, g->screen.Capacity), 0);
}

TEST(StrokedFont, SolidOnePixelLinesWhateverTheLineStyle) {
  auto solid = Headless();
  SetTextStyle(*solid, TriplexFont, HorizDir, 4);
  OutTextXY(*solid, 50, 50, "W-", 2);
  auto dotted = Headless();
  dotted->LineStyle = UserBitLn;
  // 0x0101 would light steps 7 and 15 of each 16, so glyphs that followed the line style would
  // come out clearly different.
  dotted->LinePattern = 0x0101;
  dotted->LineThickness = ThickWidth;
  SetTextStyle(*dotted, TriplexFont, HorizDir, 4);
  OutTextXY(*dotted, 50, 50, "W-", 2);
  EXPECT_EQ(std::memcmp(solid->screen.Pixels, dotted->screen.Pixels, solid->screen.Capacity),
            0);
  // Two blank screens would also compare equal, so the text must have left some ink.
  int ink = 0;
  for (size_t i = 0; i < solid->screen.Capacity; ++i) ink += solid->screen.Pixels[i] != 0;
  EXPECT_GT(ink, 50);
}

TEST(StrokedFont, ClippedAtTheEdgesWithoutWrapping) {
  auto g = Headless(Adapter::Cga);
  SetTextStyle(*g, TriplexFont, HorizDir, 10);
  OutTextXY(*g, 600, 180, "MW", 2);
  // At size 10 the cell is 75 pixels high, so this text ends near row 35 and cannot be the source
  // of ink below row 140 on the left.
  OutTextXY(*g, -40, -40, "MW", 2);
  int left = 0, right = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 40; ++x) left += g->screen.Pixels[y * 640 + x] != 0;
    for (int x = 600; x < 640; ++x) right += g->screen.Pixels[y * 640 + x] != 0;
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  // Nothing of the text at (600, 180) came back in on the left below row 140.
  for (int y = 140; y < 200; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(g->screen.Pixels[y * 640 + x], 0) << x << "," << y;
  }
}

}  // namespace
