// Complete rendering of the vector records: the screen and its paper, colours through the
// palette in force, the linear point mapping, the record framing, the line and fill
// attributes, and the shapes, each shown by the pixels it leaves.
#include <gtest/gtest.h>

#include "tests/support/complete.h"
#include "tests/support/rowname.h"

namespace {

constexpr uint8_t FillRecord = 1, LineRecord = 2, LineType = 5, PolylineType = 6;
constexpr uint8_t RectangleType = 7, PolygonType = 8, EllipseType = 9, ColourMapType = 14;
constexpr uint32_t Red = 0xFF0000, Blue = 0x0000AA;  // default entries 40 and 1

// A 619 x 459 picture on the 640 x 480 screen maps one WPG unit to one pixel: WPG (x, y)
// lies at screen (10 + x, 469 - y). The 6190 x 4590 one maps ten units to a pixel.
constexpr uint16_t UnitWidth = 619, UnitHeight = 459;
int SX(int x) {
  return 10 + x;
}
int SY(int y) {
  return 469 - y;
}

Bytes Fill(uint8_t style, uint8_t colour) {
  return Rec(FillRecord, {style, colour});
}
Bytes Line(uint8_t style, uint8_t colour, uint16_t width) {
  return Rec(LineRecord, Cat({{style, colour}, Words({width})}));
}
Bytes Segment(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  return Rec(LineType, Points({{x1, y1}, {x2, y2}}));
}
Bytes Box(uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
  return Rec(RectangleType, Points({{x, y}, {w, h}}));
}
Bytes Oval(uint16_t x, uint16_t y, uint16_t rx, uint16_t ry, int16_t rotation, uint16_t start,
           uint16_t end, uint16_t flags) {
  return Rec(EllipseType, Cat({Points({{x, y}, {rx, ry}}),
                               Words({static_cast<uint16_t>(rotation), start, end, flags})}));
}

TEST(CompleteScreen, SquarePixelsOfTheChosenSizeAndWhitePaper) {
  CompletePicture t(800, 600);
  uint16_t ax = 0, ay = 0;
  GetAspectRatio(t.picture.graph, ax, ay);
  EXPECT_EQ(ax, 10000);
  EXPECT_EQ(ay, 10000);
  EXPECT_EQ(t.picture.graph.screen.Width, 800);
  EXPECT_EQ(t.picture.graph.screen.Height, 600);
  ASSERT_TRUE(t.DrawRecords(1000, 1000, {}));
  // A square picture fills the height less the margins, centred across: 579 pixels.
  EXPECT_EQ(t.Rgb(400, 300), Paper);
  EXPECT_EQ(t.Rgb(400, 9), Paper);  // the bar reaches one pixel beyond the extent
  EXPECT_EQ(t.Rgb(400, 8), Ink);
  EXPECT_EQ(t.Rgb(400 - 579 / 2 - 3, 300), Ink);
}

TEST(CompleteScreen, CaptionInWhiteAndShapesBlackBeforeAnyAttributes) {
  CompletePicture t;
  WpgWriter w(UnitWidth, UnitHeight);
  w.Raw(Box(100, 100, 50, 40)).End();
  ASSERT_TRUE(t.Draw(w.Data(), "HELLO"));
  int captionInk = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 40; ++x) captionInk += t.Rgb(x, y) == Paper;
  EXPECT_GT(captionInk, 20);
  EXPECT_EQ(t.Rgb(SX(120), SY(120)), Ink);  // filled
  EXPECT_EQ(t.Rgb(SX(150), SY(120)), Ink);  // outlined
}

// The default palette of complete rendering, from its rule: PC colours, greys, nine wheels
// of 24 colours from five levels each, black; entry 96 with its green dipped.
struct PaletteCase {
  const char* Name;
  int Index;
  uint32_t Rgb;
};

const PaletteCase kPaletteCases[] = {
    {"Black", 0, 0x000000},
    {"Blue", 1, 0x0000AA},
    {"Brown", 6, 0xAA5500},
    {"DarkGrey", 8, 0x555555},
    {"White", 15, 0xFFFFFF},
    {"GreyStart", 16, 0x000000},
    {"Grey", 19, 0x2C2C2C},
    {"GreyEnd", 31, 0xFFFFFF},
    {"FirstWheelBlue", 32, 0x0000FF},
    {"FirstWheelViolet", 33, 0x4100FF},
    {"FirstWheelYellow", 44, 0xFFFF00},
    {"FirstWheelLast", 55, 0x0041FF},
    {"PaleWheel", 56, 0x7D7DFF},
    {"DippedGreen", 96, 0xB6DFB6},
    {"PalerNeighbour", 95, 0xC7FFB6},
    {"DarkWheel", 104, 0x000071},
    {"DarkestWheelEnd", 247, 0x2C3041},
    {"BlackTail", 248, 0x000000},
    {"Last", 255, 0x000000},
};

class CompletePalette : public testing::TestWithParam<PaletteCase> {};

TEST_P(CompletePalette, FollowsTheRule) {
  Palette p;
  ResetCompletePalette(p);
  const uint8_t* e = p.CurrentPalette[GetParam().Index];
  EXPECT_EQ(uint32_t{e[0]} << 16 | e[1] << 8 | e[2], GetParam().Rgb);
}

INSTANTIATE_TEST_SUITE_P(Entries, CompletePalette, testing::ValuesIn(kPaletteCases), RowName);

// Screen entries go to colours as they are first drawn; past 256 colours the nearest one
// in use is drawn, and what is on the screen keeps its colour.
TEST(CompleteColours, NearestInUseOnceAllEntriesAreTaken) {
  CompletePicture t;
  GraphState& g = t.picture.graph;
  GraphDefaults(g);
  for (int i = 1; i <= 254; ++i) EXPECT_EQ(MatchColour(g, static_cast<uint8_t>(i), 0, 1), i);
  EXPECT_EQ(MatchColour(g, 7, 0, 1), 7);  // known: its own entry
  EXPECT_EQ(MatchColour(g, 0xFF, 0xFF, 0xFF), 255);
  EXPECT_EQ(MatchColour(g, 100, 3, 1), 100);  // new, all taken: nearest
  EXPECT_EQ(MatchColour(g, 250, 250, 250), 255);
  const uint8_t* e = g.screen.Palette[100];
  EXPECT_EQ(uint32_t{e[0]} << 16 | e[1] << 8 | e[2], 0x640001u);  // unchanged
}

TEST(CompleteColours, IndicesAbove15DrawTheirPaletteColour) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(UnitWidth, UnitHeight,
                            Cat({Fill(1, 40), Line(1, 44, 0), Box(100, 100, 50, 40)})));
  EXPECT_EQ(t.Rgb(SX(120), SY(120)), Red);
  EXPECT_EQ(t.Rgb(SX(150), SY(120)), 0xFFFF00u);  // entry 44
}

// A colour map changes what is drawn after it, never what is on the screen already; its
// entries past 255 are dropped with the rest of the record.
TEST(CompleteColours, ColourMapChangesOnlyLaterDrawing) {
  CompletePicture t;
  const Bytes map = Rec(ColourMapType, Cat({Words({255, 2}), {0x12, 0x34, 0x56, 1, 2, 3}}));
  const Bytes remap = Rec(ColourMapType, Cat({Words({40, 1}), {0x00, 0x80, 0x00}}));
  ASSERT_TRUE(
      t.DrawRecords(UnitWidth, UnitHeight,
                    Cat({Line(0, 0, 0), Fill(1, 40), Box(100, 100, 50, 40), remap,
                         Box(200, 100, 50, 40), map, Fill(1, 255), Box(300, 100, 50, 40)})));
  EXPECT_EQ(t.Rgb(SX(120), SY(120)), Red);
  EXPECT_EQ(t.Rgb(SX(220), SY(120)), 0x008000u);
  EXPECT_EQ(t.Rgb(SX(320), SY(120)), 0x123456u);
  EXPECT_EQ(t.Rgb(5, 5), Ink);  // the colour map leaves the paper and the border alone
}

// Ten units to a pixel: a rectangle from x = 14 to 70 units lies from pixel 11.4 to 17.0, so
// its fill covers the centres 12 to 16; rounding first would give 11 to 17.
TEST(CompletePoints, MappedLinearlyWithoutRounding) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(6190, 4590, Cat({Line(0, 0, 0), Box(14, 1000, 56, 1000)})));
  const int y = SY(150);
  EXPECT_EQ(t.Area(10, y, 10, 1), "..#####...\n");
}

TEST(CompletePoints, BeyondTheExtentGoOnRatherThanToTheCorner) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(UnitWidth, UnitHeight, Segment(600, 100, 700, 100)));
  EXPECT_EQ(t.Rgb(639, SY(100)), Ink);
  EXPECT_EQ(t.Rgb(SX(0), SY(0)), Paper);  // nothing drawn towards the corner
}

// Whatever a record holds beyond its layout, or lacks of it, the next record is read at
// its data's end; missing data reads as 0.
struct FramingCase {
  const char* Name;
  Bytes Records;
};

const FramingCase kFramingCases[] = {
    {"PaddedAttributes", Rec(LineRecord, {1, 40, 0, 0, 0xEE, 0xEE})},
    {"PaddedLine", Rec(LineType, Cat({Points({{0, 0}, {5, 5}}), {7, 7, 7}}))},
    {"ShortPolyline", Rec(PolylineType, Cat({Words({3}), Points({{300, 300}})}))},
    {"ShortEllipse", Rec(EllipseType, Points({{400, 400}}))},
    {"MarkerAttributes", Rec(3, {5, 5, 5})},
    {"Polymarker", Rec(4, Cat({Words({2}), Points({{1, 1}, {2, 2}})}))},
    {"Reserved", Rec(10, {1, 2, 3})},
    {"PostScript", Rec(17, Cat({Words({0, 0, 100, 100}), Text("%!PS 5 5 moveto")}))},
    {"OutputAttributes", Rec(18, Cat({Words({15, 0, 0, 619, 459})}))},
    {"StartFigure", Rec(21, Cat({Words({0x20, 0, 0, 0, 0, 619, 459})}))},
    {"StartChart", Rec(22, {9, 9})},
    {"PlanPerfect", Rec(23, {1, 5, 1, 5})},
    {"PostScript2", Rec(27, Cat({Words({60, 0}), Text("%!")}))},
};

class CompleteFraming : public testing::TestWithParam<FramingCase> {};

TEST_P(CompleteFraming, NextRecordStartsAtTheDataEnd) {
  CompletePicture t;
  ASSERT_TRUE(
      t.DrawRecords(UnitWidth, UnitHeight,
                    Cat({GetParam().Records, Line(1, 44, 0), Segment(100, 200, 200, 200)})));
  EXPECT_EQ(t.Rgb(SX(150), SY(200)), 0xFFFF00u);
  EXPECT_EQ(t.Rgb(SX(150), SY(199)), Paper);
}

INSTANTIATE_TEST_SUITE_P(Records, CompleteFraming, testing::ValuesIn(kFramingCases), RowName);

TEST(CompleteFraming, MissingPointsReadAsZero) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(UnitWidth, UnitHeight,
                            Rec(PolylineType, Cat({Words({2}), Points({{300, 0}})}))));
  EXPECT_EQ(t.Rgb(SX(150), SY(0)), Ink);  // from (300, 0) to the missing (0, 0)
}

// A picture without an End record ends with its file: the FileBuffer's bytes beyond it,
// left by an earlier file, are not read as one more record.
TEST(CompleteFraming, RecordsEndWithTheFile) {
  WpgWriter earlier(UnitWidth, UnitHeight), cut(UnitWidth, UnitHeight);
  earlier.Raw(Cat({Segment(100, 200, 200, 200), Rec(25, {0, 2, 0, 3, 0})})).End();
  cut.Raw(Segment(100, 200, 200, 200));
  CompletePicture t;
  ASSERT_TRUE(t.Draw(earlier.Data()));
  EXPECT_EQ(t.Rgb(SX(300), SY(300)), 0x00AAAAu);
  ASSERT_TRUE(t.Draw(cut.Data()));
  EXPECT_EQ(t.Rgb(SX(150), SY(200)), Ink);
  EXPECT_EQ(t.Rgb(SX(300), SY(300)), Paper);
}

TEST(CompleteFill, HollowFillsNothing) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(UnitWidth, UnitHeight,
                            Cat({Line(0, 0, 0), Fill(1, 40), Box(100, 100, 50, 40), Fill(0, 1),
                                 Line(1, 0, 0), Box(100, 100, 50, 40)})));
  EXPECT_EQ(t.Rgb(SX(120), SY(120)), Red);
  EXPECT_EQ(t.Rgb(SX(100), SY(120)), Ink);
}

TEST(CompleteFill, PatternClearBitsLeaveWhatIsBeneath) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(
      UnitWidth, UnitHeight,
      Cat({Line(0, 0, 0), Fill(1, 40), Box(100, 100, 50, 40), Fill(2, 1), Box(100, 100, 50, 40)})));
  // Row 329 is pattern row 1 (0x66) from x = 112, a multiple of 8.
  ASSERT_EQ(SY(140), 329);
  EXPECT_EQ(t.Area(112, 329, 8, 2, Blue), "o##oo##o\noo##oo##\n");
}

// A run that starts and ends between multiples of 8 keeps the pattern's bits to its ends:
// the fill covers x 110 to 159, where pattern row 1 (0x66) sets x mod 8 = 1, 2, 5 and 6.
TEST(CompleteFill, PatternBitsKeptToTheEndsOfARun) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(
      UnitWidth, UnitHeight,
      Cat({Line(0, 0, 0), Fill(1, 40), Box(100, 100, 50, 40), Fill(2, 1), Box(100, 100, 50, 40)})));
  EXPECT_EQ(t.Area(108, 329, 12, 1, Blue), "..#oo##oo##o\n");
  EXPECT_EQ(t.Area(150, 329, 12, 1, Blue), "#oo##oo##o..\n");
}

TEST(CompleteLine, StyleZeroDrawsNoOutline) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(UnitWidth, UnitHeight,
                            Cat({Fill(1, 40), Line(0, 1, 0), Box(100, 100, 50, 40)})));
  EXPECT_EQ(t.Rgb(SX(150), SY(120)), Paper);  // the right edge: no outline, no fill
  EXPECT_EQ(t.Rgb(SX(149), SY(120)), Red);
}

// Ten units to a pixel: the width in pixels is round(width / 10), at least 1, drawn with a
// round pen centred on the line.
struct WidthCase {
  const char* Name;
  uint16_t Width;
  int Top, Bottom;  // the rows the line covers at one column
};

const WidthCase kWidthCases[] = {
    {"ZeroIsOnePixel", 0, 269, 269}, {"RoundsDown", 14, 269, 269}, {"Two", 20, 269, 270},
    {"Five", 50, 267, 271},          {"Twelve", 124, 264, 275},
};

class CompleteWidth : public testing::TestWithParam<WidthCase> {};

TEST_P(CompleteWidth, ScaledByTheFrame) {
  const WidthCase& c = GetParam();
  CompletePicture t;
  ASSERT_TRUE(
      t.DrawRecords(6190, 4590, Cat({Line(1, 0, c.Width), Segment(1000, 2000, 3000, 2000)})));
  for (int y = c.Top - 1; y <= c.Bottom + 1; ++y)
    EXPECT_EQ(t.Rgb(200, y), y >= c.Top && y <= c.Bottom ? Ink : Paper) << y;
}

INSTANTIATE_TEST_SUITE_P(Widths, CompleteWidth, testing::ValuesIn(kWidthCases), RowName);

TEST(CompleteLine, RoundPenReachesHalfItsWidthBeyondTheEnds) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(6190, 4590, Cat({Line(1, 0, 50), Segment(1000, 2000, 3000, 2000)})));
  EXPECT_EQ(t.Area(106, 267, 4, 5),
            "...#\n"
            "..##\n"
            "..##\n"
            "..##\n"
            "...#\n");
}

// Style 2 is 0xF0F0: four bits on, four off, each bit as long as the line is wide.
TEST(CompleteLine, DashesMeasuredInLineWidths) {
  CompletePicture thin, wide;
  ASSERT_TRUE(thin.DrawRecords(6190, 4590, Cat({Line(2, 0, 0), Segment(1000, 2000, 3000, 2000)})));
  EXPECT_EQ(thin.Area(110, 269, 16, 1), "####....####....\n");
  ASSERT_TRUE(wide.DrawRecords(6190, 4590, Cat({Line(2, 0, 30), Segment(1000, 2000, 3000, 2000)})));
  // Dashes of 12 pixels from 110 and from 134, each with round ends of 1.5 pixels.
  EXPECT_EQ(wide.Area(108, 269, 28, 1), ".###############.........###\n");
}

TEST(CompleteLine, DashPatternRestartsAtEachRecord) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(
      UnitWidth, UnitHeight,
      Cat({Line(2, 0, 0), Segment(100, 200, 105, 200), Segment(106, 200, 115, 200)})));
  EXPECT_EQ(t.Area(SX(100), SY(200), 16, 1), "####..####....##\n");
}

TEST(CompletePolygon, KeepsItsOwnLineAttributes) {
  CompletePicture t;
  const Bytes triangle =
      Rec(PolygonType, Cat({Words({3}), Points({{100, 100}, {200, 100}, {150, 200}})}));
  ASSERT_TRUE(
      t.DrawRecords(UnitWidth, UnitHeight,
                    Cat({Fill(0, 0), Line(1, 40, 0), triangle, Segment(300, 300, 400, 300)})));
  EXPECT_EQ(t.Rgb(SX(150), SY(100)), Red);
  EXPECT_EQ(t.Rgb(SX(150), SY(150)), Paper);
  EXPECT_EQ(t.Rgb(SX(350), SY(300)), Red);
}

TEST(CompleteEllipse, RotatedCounterClockwiseAboutItsCentre) {
  CompletePicture flat, turned;
  ASSERT_TRUE(flat.DrawRecords(UnitWidth, UnitHeight, Oval(300, 200, 100, 20, 0, 0, 360, 0)));
  ASSERT_TRUE(turned.DrawRecords(UnitWidth, UnitHeight, Oval(300, 200, 100, 20, 90, 0, 360, 0)));
  EXPECT_EQ(flat.Rgb(SX(380), SY(200)), Ink);
  EXPECT_EQ(flat.Rgb(SX(300), SY(280)), Paper);
  EXPECT_EQ(turned.Rgb(SX(380), SY(200)), Paper);
  EXPECT_EQ(turned.Rgb(SX(300), SY(280)), Ink);
  // 30 degrees: the long axis rises to the right (y up).
  CompletePicture slanted;
  ASSERT_TRUE(slanted.DrawRecords(UnitWidth, UnitHeight, Oval(300, 200, 100, 20, 30, 0, 360, 0)));
  EXPECT_EQ(slanted.Rgb(SX(370), SY(240)), Ink);
  EXPECT_EQ(slanted.Rgb(SX(370), SY(160)), Paper);
}

// The start and end angles belong to the unturned ellipse: a quarter from 0 to 90 degrees
// turned by 90 covers the upper left quarter.
TEST(CompleteEllipse, AnglesMeasuredBeforeTheRotation) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(UnitWidth, UnitHeight, Oval(300, 200, 100, 100, 90, 0, 90, 0)));
  EXPECT_EQ(t.Rgb(SX(250), SY(250)), Ink);
  EXPECT_EQ(t.Rgb(SX(350), SY(250)), Paper);
}

// A partial ellipse fills its pie slice when the fill is not hollow and strokes its arc,
// closing the outline to the centre only when a flag bit says so.
struct PieCase {
  const char* Name;
  uint8_t FillStyle;
  uint16_t Flags;
  uint32_t Inside, OnRadius;
};

const PieCase kPieCases[] = {
    {"OpenArcFilledPie", 1, 0, Red, Paper},
    {"ClosedToTheCentre", 1, 1, Red, Blue},
    {"SectorFlag", 1, 2, Red, Blue},
    {"HollowOpenArc", 0, 0, Paper, Paper},
};

class CompletePie : public testing::TestWithParam<PieCase> {};

TEST_P(CompletePie, FillsTheSliceAndStrokesTheArc) {
  const PieCase& c = GetParam();
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(
      UnitWidth, UnitHeight,
      Cat({Fill(c.FillStyle, 40), Line(1, 1, 0), Oval(300, 200, 100, 100, 0, 0, 90, c.Flags)})));
  EXPECT_EQ(t.Rgb(SX(350), SY(230)), c.Inside);
  EXPECT_EQ(t.Rgb(SX(350), SY(200)), c.OnRadius);
  EXPECT_EQ(t.Rgb(SX(400), SY(200)), Blue);  // the arc's start
  EXPECT_EQ(t.Rgb(SX(250), SY(230)), Paper);
}

INSTANTIATE_TEST_SUITE_P(Flags, CompletePie, testing::ValuesIn(kPieCases), RowName);

}  // namespace
