// Complete rendering of bitmaps: a type 20 bitmap stretched over its rectangle with its
// mirror and turn bits, a type 11 bitmap over the picture area, and the colours of each
// depth through the palette in force.
#include <gtest/gtest.h>

#include "tests/support/complete.h"
#include "tests/support/rowname.h"

namespace {

constexpr uint8_t BitmapType = 11, ColourMapType = 14, PlacedBitmapType = 20;
constexpr uint32_t C1 = 0x0000AA, C6 = 0xAA5500, C2 = 0x00AA00, C4 = 0xAA0000, C9 = 0x5555FF;

// 4 x 2 pixels of 4 bits: 1 6 2 4 over 9 10 11 12, as two literal runs.
const Bytes kRows = {0x02, 0x16, 0x24, 0x02, 0x9A, 0xBC};

Bytes Placed(uint16_t turn, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return Rec(PlacedBitmapType,
             Cat({Words({turn, static_cast<uint16_t>(x1), static_cast<uint16_t>(y1),
                         static_cast<uint16_t>(x2), static_cast<uint16_t>(y2), 4, 2, 4, 75, 75}),
                  kRows}));
}

// On a 619 x 459 picture the rectangle (100, 100)-(140, 120) is screen x 110 to 150 and y
// 349 to 369: each bitmap pixel covers 10 x 10 screen pixels.
struct PlacedCase {
  const char* Name;
  Bytes Record;
  int X, Y;
  uint32_t Want;
};

const PlacedCase kPlacedCases[] = {
    {"FirstPixel", Placed(0, 100, 100, 140, 120), 115, 354, C1},
    {"SecondPixel", Placed(0, 100, 100, 140, 120), 125, 354, C6},
    {"SecondRow", Placed(0, 100, 100, 140, 120), 115, 364, C9},
    {"CornersInEitherOrder", Placed(0, 140, 120, 100, 100), 125, 354, C6},
    {"OutsideIsPaper", Placed(0, 100, 100, 140, 120), 155, 354, Paper},
    {"MirroredAcross", Placed(0x8000, 100, 100, 140, 120), 115, 354, C4},
    {"MirroredDown", Placed(0x2000, 100, 100, 140, 120), 115, 354, C9},
    {"TurnedLeftTopToBottomLeft", Placed(90, 100, 100, 140, 120), 125, 374, C1},
    {"TurnedLeftRightEndUp", Placed(90, 100, 100, 140, 120), 125, 344, C4},
    {"TurnedHalfWay", Placed(180, 100, 100, 140, 120), 145, 364, C1},
    {"MirroredThenTurned", Placed(0x8000 | 90, 100, 100, 140, 120), 125, 374, C4},
};

class CompletePlaced : public testing::TestWithParam<PlacedCase> {};

TEST_P(CompletePlaced, StretchedOverItsRectangle) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(619, 459, GetParam().Record));
  EXPECT_EQ(t.Rgb(GetParam().X, GetParam().Y), GetParam().Want);
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, CompletePlaced, testing::ValuesIn(kPlacedCases), RowName);

TEST(CompletePlaced, EveryRectanglePixelDrawnOnce) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(619, 459, Placed(0, 100, 100, 140, 120)));
  EXPECT_EQ(t.Count(C1), 100);
  EXPECT_EQ(t.Count(C2), 100);
  EXPECT_EQ(t.Count(Paper), 622 * 462 - 800);  // the paper bar less the bitmap
}

// Edges on pixel centres: the unturned bitmap covers the centres inside its rectangle, the
// top and left edges included and the bottom and right ones not (x 110 to 149, y 349 to
// 368), with or without mirror bits, as a mirror swaps whole pixels.
class CompletePlacedEdges : public testing::TestWithParam<uint16_t> {};

TEST_P(CompletePlacedEdges, CoverTheRectanglesPixels) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(619, 459, Placed(GetParam(), 100, 100, 140, 120)));
  EXPECT_EQ(t.Count(C1), 100);
  EXPECT_EQ(t.Count(Paper), 622 * 462 - 800);
  EXPECT_NE(t.Rgb(110, 349), Paper);
  EXPECT_NE(t.Rgb(149, 368), Paper);
  EXPECT_EQ(t.Rgb(150, 368), Paper);
  EXPECT_EQ(t.Rgb(149, 369), Paper);
}

INSTANTIATE_TEST_SUITE_P(Mirrors, CompletePlacedEdges, testing::Values(0, 0x8000, 0x2000, 0xA000));

// A background entry paints unless a bitmap was drawn before it in the same pass, so a
// redraw of the picture paints it again.
TEST(CompletePlaced, RedrawPaintsTheBackgroundBeforeTheBitmapAgain) {
  CompletePicture t;
  WpgWriter w(619, 459);
  w.Raw(Cat({Rec(25, {0, 2, 0, 3, 0}), Placed(0, 100, 100, 140, 120)})).End();
  ASSERT_TRUE(t.Draw(w.Data()));
  EXPECT_EQ(t.Rgb(300, 200), 0x00AAAAu);
  ASSERT_TRUE(t.picture.Draw());
  EXPECT_EQ(t.Rgb(300, 200), 0x00AAAAu);
  EXPECT_EQ(t.Rgb(115, 354), C1);
}

// Type 11 covers the picture's area, whatever its Start size; one-bit values are black and
// white even when a colour map has changed entries 0 and 1.
TEST(CompleteBitmap, CoversThePictureAreaInBlackAndWhite) {
  CompletePicture t;
  const Bytes map = Rec(ColourMapType, Cat({Words({0, 2}), {0xFF, 0, 0, 0, 0xFF, 0}}));
  // 2 x 2: 0 1 over 1 0, one byte a row.
  const Bytes bits = Rec(BitmapType, Cat({Words({2, 2, 1, 75, 75}), {0x02, 0x40, 0x80}}));
  ASSERT_TRUE(t.DrawRecords(619, 459, Cat({map, bits})));
  EXPECT_EQ(t.Rgb(11, 11), Ink);
  EXPECT_EQ(t.Rgb(627, 11), Paper);
  EXPECT_EQ(t.Rgb(11, 467), Paper);
  EXPECT_EQ(t.Rgb(627, 467), Ink);
  EXPECT_EQ(t.Rgb(400, 100), Paper);  // the top right pixel, white
}

TEST(CompleteBitmap, EightBitValuesThroughThePaletteInForce) {
  CompletePicture t;
  const Bytes map = Rec(ColourMapType, Cat({Words({200, 1}), {0x12, 0x34, 0x56}}));
  // 2 x 1 pixels of 8 bits: 200 and 40; then the row repeated once.
  const Bytes bits = Rec(BitmapType, Cat({Words({2, 2, 8, 75, 75}), {0x02, 200, 40, 0x00, 0x01}}));
  ASSERT_TRUE(t.DrawRecords(619, 459, Cat({map, bits})));
  EXPECT_EQ(t.Rgb(100, 100), 0x123456u);
  EXPECT_EQ(t.Rgb(500, 100), 0xFF0000u);
  EXPECT_EQ(t.Rgb(100, 400), 0x123456u);  // the repeated row
}

// A record whose rows end early keeps what was drawn; the next record is still read at its
// place.
TEST(CompleteBitmap, ShortDataThenTheNextRecord) {
  CompletePicture t;
  const Bytes bits = Rec(BitmapType, Cat({Words({2, 100, 8, 75, 75}), {0x02, 40, 40}}));
  const Bytes line = Rec(5, Points({{0, 0}, {619, 0}}));
  ASSERT_TRUE(t.DrawRecords(619, 459, Cat({bits, line})));
  EXPECT_EQ(t.Rgb(100, 11), 0xFF0000u);
  EXPECT_EQ(t.Rgb(100, 300), Paper);
  EXPECT_EQ(t.Rgb(100, 469), Ink);
}

// The largest rectangle and bitmap the words can state, with rows repeated 255 at a time:
// the pixels drawn are bounded by the screen, the rows by the data.
TEST(CompletePlaced, LargestRectangleAndBitmapStayBounded) {
  CompletePicture t;
  Bytes rows;  // the first row black in runs of 127 pixels, then repeated
  for (int i = 0; i < 65535 / 127; ++i) rows.insert(rows.end(), {0xFF, 0});
  rows.insert(rows.end(), {0x80 | 65535 % 127, 0});
  for (int i = 0; i < 300; ++i) rows.insert(rows.end(), {0x00, 0xFF});
  const Bytes record =
      Rec(PlacedBitmapType,
          Cat({Words({0, 0x8000, 0x8000, 0x7FFF, 0x7FFF, 65535, 65535, 8, 75, 75}), rows}));
  ASSERT_TRUE(t.DrawRecords(619, 459, record));
  EXPECT_EQ(t.Rgb(300, 200), Ink);  // the black row repeated over the screen
}

}  // namespace
