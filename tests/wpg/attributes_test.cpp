// Line and fill attribute records: the kit state they leave (colour, line pattern and
// thickness, fill pattern and colour) and the pixels drawn with it, on 16-colour and
// two-colour screens.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/rowname.h"
#include "wpg/handlers.h"

namespace {

// Records built in memory are run against a TestPicture, and the tests then check the kit state in
// its graph or the pixels drawn. LoadData leaves the reader at one handler's data, so a test can
// preset the scale, colour or style before calling that handler itself. ShowRecords instead goes
// through headers and the dispatcher, for tests where several records act on each other. Most
// behaviour is held in case tables, one row per parameterized test.
constexpr uint8_t FillRecord = 1, LineRecord = 2, LineType = 5, ColourMapType = 14;
constexpr uint8_t EndRecord = 16;
using Rows = std::array<uint8_t, 8>;

Bytes Rec(uint8_t type, const Bytes& data) {
  return Cat({RecordHeader(type, static_cast<uint32_t>(data.size())), data});
}
Bytes LineData(uint8_t style, uint8_t colour, uint16_t width) {
  return Cat({Bytes{style, colour}, Words({width})});
}

// Loads one handler's data after a Start record of the given size; the caller runs the
// handler itself. The screen is left black.
void LoadData(TestPicture& t, const Bytes& data, uint16_t width = 619, uint16_t height = 459) {
  // The default 619 x 459 picture gives one unit per pixel on the 640 x 480 screen, so widths and
  // distances in the tests can be read as pixels.
  t.LoadRecords(width, height, data);
  ClearDevice(t.graph);
}

void ShowRecords(TestPicture& t, const Bytes& records) {
  LoadData(t, Cat({records, RecordHeader(EndRecord, 0)}));
  // The bound turns a reader that never arrives at the End record into a test failure instead of
  // an endless loop.
  for (int i = 0; i < 100; ++i) {
    ReadRecordHeader(t.reader);
    if (t.reader.RecordType == EndRecord) return;
    DispatchRecord(t.pass, t.reader.RecordType);
  }
  ADD_FAILURE() << "End record not reached";
}

Rows FillRows(const GraphState& g) {
  Rows r;
  std::memcpy(r.data(), g.FillPattern, 8);
  return r;
}
Rows GreyRows(int index) {
  Rows r;
  std::memcpy(r.data(), GreyPatterns[index], 8);
  return r;
}

// An 8 x 8 cell of the current fill, drawn at an aligned place.
std::string FilledCell(TestPicture& t, int c) {
  // 16 is a multiple of 8, so the cell's top left pixel is bit 7 of the pattern's first row, and
  // the text reads like the pattern bytes: 0xCC gives ##..##.. there.
  Bar(t.graph, 16, 16, 23, 23);
  return t.Area(16, 16, 8, 8, c);
}

struct LineStyleCase {
  const char* Name;
  uint8_t Style;
  uint16_t Pattern;
};

// Style 8 is the first number without a pattern of its own; from there up to 255 the handler falls
// back to the solid line of style 1.
const LineStyleCase kLineStyles[] = {
    {"Style0", 0, 0x0000},
    {"Style1", 1, 0xFFFF},
    {"Style2", 2, 0xF0F0},
    {"Style3", 3, 0xAAAA},
    {"Style4", 4, 0x7A7A},
    {"Style5", 5, 0xE738},
    {"Style6", 6, 0xEAEA},
    {"Style7", 7, 0xCCCC},
    {"Style8AsStyle1", 8, 0xFFFF},
    {"Style9AsStyle1", 9, 0xFFFF},
    {"Style255AsStyle1", 255, 0xFFFF},
};

class LineStyles : public testing::TestWithParam<LineStyleCase> {};

TEST_P(LineStyles, GiveTheUserPatternOfTheirStyle) {
  const LineStyleCase& c = GetParam();
  TestPicture t;
  LoadData(t, LineData(c.Style, 4, 0));
  uint16_t start = t.reader.ReadPos;
  SetLineAttributes(t.pass);
  // The handler must use up exactly the style, the colour and the two-byte width, or the next
  // record header would be read from the wrong place.
  EXPECT_EQ(t.reader.ReadPos, start + 4);
  EXPECT_EQ(t.graph.LineStyle, UserBitLn);
  EXPECT_EQ(t.graph.LinePattern, c.Pattern);
  EXPECT_EQ(t.graph.Colour, 4);
}

INSTANTIATE_TEST_SUITE_P(Patterns, LineStyles, testing::ValuesIn(kLineStyles), RowName);

TEST(LineAttributes, Style0DrawsNothingWhileItsColourApplies) {
  TestPicture t;
  ShowRecords(
      t, Cat({Rec(LineRecord, LineData(0, 4, 0)), Rec(LineType, Points({{10, 10}, {100, 10}}))}));
  EXPECT_EQ(t.graph.Colour, 4);
  // Picture y runs upwards, so the line from (10, 10) to (100, 10) lies on screen row 459 from x =
  // 20 to 110, inside the strip. With no colour to probe for, a pixel of any colour but 0 would
  // show.
  EXPECT_EQ(t.Area(15, 459, 100, 1), std::string(100, '.') + "\n");
}

TEST(LineAttributes, Style9DrawsSolidAndThicknessThreeCoversThreeRows) {
  TestPicture t;
  // One unit per pixel: width 3 is thickness 3.
  ShowRecords(
      t, Cat({Rec(LineRecord, LineData(9, 4, 3)), Rec(LineType, Points({{10, 10}, {40, 10}}))}));
  EXPECT_EQ(t.graph.LineThickness, 3);
  // Both end points are drawn, so x = 20 to 50 makes 31 pixels, and thickness 3 adds one row on
  // each side of row 459.
  for (int y = 458; y <= 460; ++y) EXPECT_EQ(t.Area(20, y, 31, 1, 4), std::string(31, '#') + "\n");
  EXPECT_EQ(t.Pixel(30, 457), 0);
  EXPECT_EQ(t.Pixel(30, 461), 0);
}

struct ThicknessCase {
  const char* Name;
  double ScaleX;  // 0: the Start record's, 9600 / 612 (about 15.69)
  uint16_t Width;
  int Thickness;  // -1: refused by the kit
};

// The scale is rounded first and the division then drops its remainder. 15.69 becomes 16, so 63
// gives 3 while 64 gives 4, which the kit refuses. 2.5 becomes 3, so 10 gives 3; a divisor of 2
// would give 5. 0.4 rounds to 0, which cannot divide, so the width is taken as it is.
const ThicknessCase kThickness[] = {
    {"Scale15Width0", 0, 0, 0},
    {"Scale15Width15", 0, 15, 0},
    {"Scale15Width16", 0, 16, 1},
    {"Scale15Width31", 0, 31, 1},
    {"Scale15Width63", 0, 63, 3},
    {"Scale15Width64Refused", 0, 64, -1},
    {"Scale2p5Width10", 2.5, 10, 3},
    {"Scale2p5Width8", 2.5, 8, 2},
    {"Scale1p5Width5", 1.5, 5, 2},
    {"Scale0p4WidthAsIs", 0.4, 2, 2},
    {"Scale0p4Width4Refused", 0.4, 4, -1},
};

class Thickness : public testing::TestWithParam<ThicknessCase> {};

TEST_P(Thickness, IsTheWidthDividedByTheRoundedScale) {
  const ThicknessCase& c = GetParam();
  TestPicture t;
  LoadData(t, LineData(3, 5, c.Width), 9600, 7200);
  ASSERT_NEAR(t.frame.ScaleX, 15.686, 0.001);
  // The override has to follow LoadData, which sets the scale from the Start record, and precede
  // the handler, which reads it.
  if (c.ScaleX != 0) t.frame.ScaleX = c.ScaleX;
  // Pattern, thickness and colour start at values other than those style 3 and colour 5 ask for,
  // so a refused style shows as the old pattern and thickness still in place.
  SetLineStyle(t.graph, UserBitLn, 0xF0F0, 1);
  SetColor(t.graph, 4);
  SetLineAttributes(t.pass);
  EXPECT_EQ(t.graph.Colour, 5);  // the colour applies even when the style is refused
  if (c.Thickness < 0) {
    EXPECT_EQ(t.graph.LinePattern, 0xF0F0);
    EXPECT_EQ(t.graph.LineThickness, 1);
  } else {
    EXPECT_EQ(t.graph.LinePattern, 0xAAAA);
    EXPECT_EQ(t.graph.LineThickness, c.Thickness);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, Thickness, testing::ValuesIn(kThickness), RowName);

TEST(Thickness, UsesTheHorizontalScaleOnTallPixels) {
  TestPicture t(Adapter::Ega);
  // ScaleX 1 and ScaleY about 1.88: width 3 is thickness 3, not 3 / 2.
  LoadData(t, LineData(1, 4, 3), 619, 329);
  ASSERT_NEAR(t.frame.ScaleX, 1.0, 1e-9);
  // The two scales must differ for the test to tell them apart: 1.88 rounds to 2 and would turn
  // width 3 into thickness 1.
  ASSERT_NEAR(t.frame.ScaleY, 1.8807, 1e-4);
  SetLineAttributes(t.pass);
  EXPECT_EQ(t.graph.LineThickness, 3);
}

struct LineColourCase {
  const char* Name;
  ::Adapter Adapter;
  uint8_t Colour;
  int Want;
};

// The limit is the screen's largest colour, 15 or 1, and a colour above it becomes 0 rather than
// being cut down to the limit or wrapped.
const LineColourCase kLineColours[] = {
    {"Vga15", Adapter::Vga, 15, 15},
    {"Vga16BecomesZero", Adapter::Vga, 16, 0},
    {"Vga255BecomesZero", Adapter::Vga, 255, 0},
    {"TwoColour1", Adapter::Herc, 1, 1},
    {"TwoColour2BecomesZero", Adapter::Herc, 2, 0},
};

class LineColours : public testing::TestWithParam<LineColourCase> {};

TEST_P(LineColours, AboveTheLargestBecomeZero) {
  const LineColourCase& c = GetParam();
  TestPicture t(c.Adapter);
  LoadData(t, LineData(1, c.Colour, 0));
  // Starting from colour 1 lets the rows that expect 0 tell a colour set to 0 from one left alone.
  SetColor(t.graph, 1);
  SetLineAttributes(t.pass);
  EXPECT_EQ(t.graph.Colour, c.Want);
}

INSTANTIATE_TEST_SUITE_P(Colours, LineColours, testing::ValuesIn(kLineColours), RowName);

struct FillCase {
  const char* Name;
  uint8_t Style, Colour;
  Rows Pattern;
  int FillColour;
};

// Colour 0 is drawn as the inverted pattern in colour 15, since clear bits come out in colour 0:
// style 2 starts with 0xCC, which becomes 0x33. Styles from 64 up act as the solid style 1.
const FillCase kColourFills[] = {
    {"Style2", 2, 3, {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}, 3},
    {"Style28", 28, 9, {0xF8, 0x74, 0x22, 0x47, 0x8F, 0x17, 0x22, 0x71}, 9},
    {"Style43", 43, 15, {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xC3, 0x81, 0x00}, 15},
    {"Style59", 59, 1, {0x81, 0x81, 0xF3, 0x82, 0x86, 0x8C, 0xF8, 0xFF}, 1},
    {"Style63", 63, 2, {0, 0, 0, 0, 0, 0, 0, 0}, 2},
    {"Style64AsStyle1", 64, 5, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 5},
    {"Style200AsStyle1", 200, 5, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 5},
    {"Style0Colour0Inverted", 0, 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 15},
    {"Style1Colour0Inverted", 1, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 15},
    {"Style2Colour0Inverted", 2, 0, {0x33, 0x99, 0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66}, 15},
};

class ColourFills : public testing::TestWithParam<FillCase> {};

TEST_P(ColourFills, SetTheUserPatternInTheirColour) {
  const FillCase& c = GetParam();
  TestPicture t;
  LoadData(t, Bytes{c.Style, c.Colour});
  uint16_t start = t.reader.ReadPos;
  SetFillAttributes(t.pass);
  EXPECT_EQ(t.reader.ReadPos, start + 2);
  EXPECT_EQ(t.graph.FillStyle, UserFill);
  EXPECT_EQ(t.graph.FillColour, c.FillColour);
  EXPECT_EQ(FillRows(t.graph), c.Pattern);
}

INSTANTIATE_TEST_SUITE_P(Styles, ColourFills, testing::ValuesIn(kColourFills), RowName);

TEST(FillAttributes, ColourAboveTheLargestLeavesTheFillInForce) {
  TestPicture t;
  // Two fill records' data lie back to back, so the second call reads style 1 with colour 16, one
  // above the largest. Unlike a line colour, it does not become 0: the whole record is without
  // effect.
  LoadData(t, Bytes{2, 3, 1, 16});
  SetFillAttributes(t.pass);
  SetFillAttributes(t.pass);
  EXPECT_EQ(t.graph.FillColour, 3);
  EXPECT_EQ(FillRows(t.graph), (Rows{0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}));
}

struct FillPixelCase {
  const char* Name;
  uint8_t Style, Colour;
  const char* Cell;  // '#' the colour probed, '.' colour 0
  int Probe;
};

// Solid colour 0 is an all-clear pattern, yet it still paints: the clear bits overwrite the ground
// with colour 0.
const FillPixelCase kFillPixels[] = {
    {"Style1Colour0IsAllZero", 1, 0,
     "........\n........\n........\n........\n........\n........\n........\n........\n", 15},
    {"Style0Colour0IsAll15", 0, 0,
     "########\n########\n########\n########\n########\n########\n########\n########\n", 15},
    {"Style2Colour5", 2, 5,
     "##..##..\n.##..##.\n..##..##\n#..##..#\n##..##..\n.##..##.\n..##..##\n#..##..#\n", 5},
    {"Style2Colour0", 2, 0,
     "..##..##\n#..##..#\n##..##..\n.##..##.\n..##..##\n#..##..#\n##..##..\n.##..##.\n", 15},
};

class FillPixels : public testing::TestWithParam<FillPixelCase> {};

TEST_P(FillPixels, DrawTheCellOnAColourScreen) {
  const FillPixelCase& c = GetParam();
  TestPicture t;
  LoadData(t, Bytes{c.Style, c.Colour});
  // A colour-2 ground, so that a fill in colour 0 shows.
  SetFillStyle(t.graph, SolidFill, 2);
  Bar(t.graph, 0, 0, 639, 479);
  SetFillAttributes(t.pass);
  EXPECT_EQ(FilledCell(t, c.Probe), c.Cell);
}

INSTANTIATE_TEST_SUITE_P(Cells, FillPixels, testing::ValuesIn(kFillPixels), RowName);

struct GreyCase {
  const char* Name;
  uint8_t Style, Colour;
  // An index into GreyPatterns, from 0 for black to 10 for white. The rows fit ten steps over the
  // full sum of 765, rounded down: 510 x 10 / 765 is 6.67, giving 6, and 255 gives 3.
  int Grey;
};

// Brightness of the default palette: 7 is AAAAAA (sum 510), 15 FFFFFF, 0 and 248 black,
// 8 is 555555 (sum 255).
const GreyCase kGreys[] = {
    {"Colour7", 1, 7, 6},
    {"Colour15", 1, 15, 10},
    {"Colour0", 1, 0, 0},
    {"Colour248", 1, 248, 0},
    {"Colour8", 1, 8, 3},
    {"Style0Colour7", 0, 7, 6},
    {"Style64Colour15", 64, 15, 10},
};

class TwoColourGreys : public testing::TestWithParam<GreyCase> {};

// Style 0 gives the same grey as style 1 here, so an empty fill is not left empty on a two-colour
// screen.
TEST_P(TwoColourGreys, SolidAndEmptyStylesBecomeTheGreyOfTheColour) {
  const GreyCase& c = GetParam();
  TestPicture t(Adapter::Herc);
  ASSERT_EQ(GetMaxColor(t.graph), 1);
  LoadData(t, Bytes{c.Style, c.Colour});
  SetFillAttributes(t.pass);
  EXPECT_EQ(t.graph.FillStyle, UserFill);
  EXPECT_EQ(t.graph.FillColour, 1);
  EXPECT_EQ(FillRows(t.graph), GreyRows(c.Grey));
}

INSTANTIATE_TEST_SUITE_P(Colours, TwoColourGreys, testing::ValuesIn(kGreys), RowName);

TEST(TwoColourFill, OtherStylesAreInvertedInColourOneWhateverTheColour) {
  // 255 is far above the largest colour, but here that does not keep the old fill as it does on a
  // 16-colour screen. Each round takes a new picture, so no pattern can carry over from the round
  // before.
  for (uint8_t colour : {0, 1, 4, 255}) {
    TestPicture t(Adapter::Herc);
    LoadData(t, Bytes{2, colour});
    SetFillAttributes(t.pass);
    EXPECT_EQ(t.graph.FillColour, 1) << int(colour);
    EXPECT_EQ(FillRows(t.graph), (Rows{0x33, 0x99, 0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66}))
        << int(colour);
    EXPECT_EQ(FilledCell(t, 1),
              "..##..##\n#..##..#\n##..##..\n.##..##.\n..##..##\n#..##..#\n##..##..\n.##..##.\n")
        << int(colour);
  }
}

Bytes WhiteColour7() {
  // The two words are the first colour to set and the number of colours, followed by one red,
  // green and blue triple.
  return Rec(ColourMapType, Cat({Words({7, 1}), Bytes{0xFF, 0xFF, 0xFF}}));
}

TEST(TwoColourFill, ColourMapBeforeTheFillChangesItsGrey) {
  TestPicture t(Adapter::Herc);
  ShowRecords(t, Cat({WhiteColour7(), Rec(FillRecord, {1, 7})}));
  // The map raises colour 7 from a sum of 510 to 765, so its grey moves from 6 to 10.
  EXPECT_EQ(FillRows(t.graph), GreyRows(10));
}

TEST(TwoColourFill, ColourMapAfterTheFillLeavesIt) {
  TestPicture t(Adapter::Herc);
  ShowRecords(t, Cat({Rec(FillRecord, {1, 7}), WhiteColour7()}));
  // The grey is worked out when the fill record is handled and kept as a pattern, so a later
  // palette change does not reach it.
  EXPECT_EQ(FillRows(t.graph), GreyRows(6));
}

TEST(TwoColourFill, ColourMapChangesOnlyTheColoursItSets) {
  TestPicture t(Adapter::Herc);
  ShowRecords(t, Cat({WhiteColour7(), Rec(FillRecord, {1, 8})}));
  // Colour 8 comes right after the one entry set, so a map that ran one entry too far would change
  // its grey from 3.
  EXPECT_EQ(FillRows(t.graph), GreyRows(3));
}

}  // namespace
