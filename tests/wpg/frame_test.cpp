// The picture frame: the scale and centring arithmetic, the look-ahead for bitmaps, the
// background bar and the mapping of points.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/harness.h"
#include "tests/support/rowname.h"

namespace {

constexpr int White = 15;

// A record of type 3 whose data runs up to offset end, so the next header begins there.
Bytes FillerUpTo(uint32_t end) {
  uint32_t length = end - 24 - 4;
  return Cat({RecordHeader(3, length, 4), Bytes(length, 0)});
}

TEST(StartPicture, SquarePixelsExample) {
  TestPicture t(Adapter::Vga);
  t.LoadRecords(9600, 7200, {});
  const PictureFrame& f = t.frame;
  EXPECT_NEAR(f.ScaleX, 15.6863, 1e-4);
  EXPECT_DOUBLE_EQ(f.ScaleX, f.ScaleY);
  EXPECT_EQ(f.PixelWidth, 612);
  EXPECT_EQ(f.PixelHeight, 459);
  EXPECT_EQ(f.OriginX, 13);
  EXPECT_EQ(f.OriginY, 10);
  EXPECT_EQ(t.reader.ReadPos, 24);
  // The background bar from (12, 9) to (626, 470), in the defaults' solid white.
  EXPECT_EQ(t.Area(11, 8, 3, 3, White), "...\n.##\n.##\n");
  EXPECT_EQ(t.Area(625, 469, 3, 3, White), "##.\n##.\n...\n");
}

TEST(StartPicture, SquarePixelsPoints) {
  TestPicture t(Adapter::Vga);
  t.LoadRecords(9600, 7200, Points({{0, 0}, {9600, 7200}, {9700, 0}, {0, 7300}}));
  const int want[4][2] = {{13, 469}, {625, 10}, {13, 469}, {13, 469}};
  for (const auto& w : want) {
    ReadPoint(t.pass);
    EXPECT_EQ(t.frame.PointX, w[0]);
    EXPECT_EQ(t.frame.PointY, w[1]);
  }
}

TEST(StartPicture, NonSquarePixelsExample) {
  TestPicture t(Adapter::Cga);
  t.frame.AspectX = 4000;
  t.frame.AspectY = 10000;
  t.LoadRecords(9600, 7200, {});
  EXPECT_NEAR(t.frame.ScaleX, 15.509, 1e-3);
  EXPECT_NEAR(t.frame.ScaleY, 96.931, 1e-3);
  EXPECT_EQ(t.frame.PixelWidth, 619);
  EXPECT_EQ(t.frame.PixelHeight, 74);
  EXPECT_EQ(t.frame.OriginX, 10);
  EXPECT_EQ(t.frame.OriginY, 62);
}

TEST(StartPicture, EmulatedCgaAspect) {
  TestPicture t(Adapter::Cga);
  t.LoadRecords(9600, 7200, {});
  EXPECT_EQ(t.frame.PixelWidth, 619);
  EXPECT_EQ(t.frame.PixelHeight, 81);
  EXPECT_EQ(t.frame.OriginY, 59);
}

TEST(StartPicture, EqualFitsGiveOneScale) {
  TestPicture t(Adapter::Vga);
  t.LoadRecords(1238, 918, {});  // twice the available 619 x 459
  EXPECT_DOUBLE_EQ(t.frame.ScaleX, 2.0);
  EXPECT_DOUBLE_EQ(t.frame.ScaleY, 2.0);
  EXPECT_EQ(t.frame.PixelWidth, 619);
  EXPECT_EQ(t.frame.PixelHeight, 459);
  EXPECT_EQ(t.frame.OriginX, 10);
  EXPECT_EQ(t.frame.OriginY, 10);
}

TEST(StartPicture, ZeroSizeGivesUnitScalesAndEmptyExtent) {
  TestPicture t(Adapter::Vga);
  t.LoadRecords(0, 0, Points({{0, 0}, {1, 0}}));
  EXPECT_EQ(t.frame.ScaleX, 1.0);
  EXPECT_EQ(t.frame.ScaleY, 1.0);
  EXPECT_EQ(t.frame.PixelWidth, 0);
  EXPECT_EQ(t.frame.PixelHeight, 0);
  EXPECT_EQ(t.frame.OriginX, 619 / 2 + 10);
  EXPECT_EQ(t.frame.OriginY, 459 / 2 + 10);
  EXPECT_EQ(t.Area(317, 237, 5, 5, White), ".....\n.###.\n.###.\n.###.\n.....\n");
  ReadPoint(t.pass);
  EXPECT_EQ(t.frame.PointX, 319);
  EXPECT_EQ(t.frame.PointY, 239);
  ReadPoint(t.pass);  // outside: the corner, which here is the same place
  EXPECT_EQ(t.frame.PointX, 319);
  EXPECT_EQ(t.frame.PointY, 239);
}

TEST(StartPicture, ZeroWidthPutsEveryXAboveZeroAtCorner) {
  TestPicture t(Adapter::Vga);
  t.LoadRecords(0, 7200, {});
  EXPECT_EQ(t.frame.PixelWidth, 0);
  EXPECT_EQ(t.frame.PixelHeight, 459);
  uint16_t px = 9, py = 9;
  MapPoint(t.frame, 50, 3600, px, py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
  MapPoint(t.frame, 0, 3600, px, py);
  EXPECT_EQ(py, 230);
}

struct MapCase {
  const char* Name;
  double Scale;
  uint16_t Extent;  // PixelWidth and PixelHeight
  uint16_t X, Y;
  uint16_t WantX, WantY;
};

class MapPointCase : public testing::TestWithParam<MapCase> {};

TEST_P(MapPointCase, Maps) {
  const MapCase& c = GetParam();
  PictureFrame f;
  f.ScaleX = f.ScaleY = c.Scale;
  f.PixelWidth = f.PixelHeight = c.Extent;
  uint16_t px = 1234, py = 1234;
  MapPoint(f, c.X, c.Y, px, py);
  EXPECT_EQ(px, c.WantX);
  EXPECT_EQ(py, c.WantY);
}

const MapCase kMapCases[] = {
    {"HalfRoundsUp", 2.0, 600, 5, 7, 3, 4},
    {"BelowHalfRoundsDown", 4.0, 600, 5, 9, 1, 2},
    {"ExactExtentIsInside", 2.0, 300, 600, 600, 300, 300},
    {"OneAxisOutsideZeroesBoth", 2.0, 300, 602, 10, 0, 0},
    {"OtherAxisOutsideZeroesBoth", 2.0, 300, 10, 603, 0, 0},
    // 65535 / (65535 / 65541) is 65541: 5 in 16 bits, but outside the extent.
    {"QuotientPast16Bits", 65535.0 / 65541.0, 600, 65535, 0, 0, 0},
    {"NarrowPictureFarRight", 100.0 / 619.0, 619, 60000, 0, 0, 0},
    // 3 / (6 + 1 ulp) is the double just below 0.5: nearest is 0, though adding 0.5 gives 1.
    {"HairBelowHalfRoundsDown", std::nextafter(6.0, 7.0), 600, 3, 3, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, MapPointCase, testing::ValuesIn(kMapCases), RowName);

TEST(PreScan, BitmapHeaderAtOffset10000IsSeen) {
  TestPicture t(Adapter::Vga);
  t.LoadRecords(9600, 7200, Cat({FillerUpTo(10000), {11, 0}}));
  EXPECT_TRUE(t.frame.HasBitmap);
  EXPECT_EQ(t.Pixel(12, 9), 0);  // no background bar
  EXPECT_EQ(t.reader.ReadPos, 24);
}

TEST(PreScan, BitmapHeaderAtOffset10001IsNotSeen) {
  TestPicture t(Adapter::Vga);
  t.LoadRecords(9600, 7200, Cat({FillerUpTo(10001), {11, 0}}));
  EXPECT_FALSE(t.frame.HasBitmap);
  EXPECT_EQ(t.Pixel(12, 9), White);
}

TEST(PreScan, ExtendedBitmapIsSeen) {
  TestPicture t(Adapter::Vga);
  t.LoadRecords(9600, 7200, Cat({RecordHeader(1, 2), {0, 0}, {20, 0}}));
  EXPECT_TRUE(t.frame.HasBitmap);
}

TEST(PreScan, LongRecordAt9000EndsScanWithoutReadingItsData) {
  TestPicture t(Adapter::Vga);
  // The bitmap header right after the long record's header lies within its data.
  Bytes records = Cat({FillerUpTo(9000), RecordHeader(3, 60000, 6), {11, 0}});
  t.LoadRecords(9600, 7200, records);
  EXPECT_FALSE(t.frame.HasBitmap);
  EXPECT_EQ(t.reader.RecordLength, 60000u);
  EXPECT_EQ(t.reader.ReadPos, 24);
}

TEST(PreScan, EndRecordBeforeBitmapEndsScan) {
  TestPicture t(Adapter::Vga);
  t.LoadRecords(9600, 7200, {16, 0, 11, 0});
  EXPECT_FALSE(t.frame.HasBitmap);
  EXPECT_EQ(t.Pixel(12, 9), White);
}

TEST(PreScan, StopsAtEndOfData) {
  TestPicture t(Adapter::Vga, 400);
  // Stale bytes of an earlier, longer file hold a bitmap header past this file's end.
  t.Load(Cat({WpgWriter(100, 100).Data(), Bytes(60, 0), {11, 0}}));
  t.LoadRecords(100, 100, {3, 50});  // the data ends at 26, the skip takes it to 76
  EXPECT_FALSE(t.frame.HasBitmap);
}

TEST(PreScan, NeverActsOnAPartialHeaderAtBlockEnd) {
  // A long-form bitmap header at 10000 that the block cuts short: not seen, no refill.
  for (uint16_t size : {10001, 10002, 10004, 10005}) {
    SCOPED_TRACE(size);
    TestPicture t(Adapter::Vga, size);
    t.LoadRecords(9600, 7200, Cat({FillerUpTo(10000), {11, 0xFF, 0x01, 0x80, 0, 0}}));
    EXPECT_FALSE(t.frame.HasBitmap);
    EXPECT_FALSE(t.reader.BufferRefilled);
    EXPECT_EQ(t.reader.ReadPos, 24);
  }
}

TEST(PreScan, SeesBitmapWhoseHeaderEndsAtBlockEnd) {
  TestPicture t(Adapter::Vga, 10002);
  t.LoadRecords(9600, 7200, Cat({FillerUpTo(10000), {11, 0}}));
  EXPECT_TRUE(t.frame.HasBitmap);
  EXPECT_FALSE(t.reader.BufferRefilled);
}

TEST(StartPicture, HasBitmapFromEarlierPassKeepsBackgroundOff) {
  TestPicture t(Adapter::Vga);
  t.LoadRecords(9600, 7200, {});
  t.frame.HasBitmap = true;  // as the bitmap handler leaves it for the file's later passes
  GraphDefaults(t.graph);
  ClearDevice(t.graph);
  RewindBuffer(t.reader);
  ReadRecordHeader(t.reader);
  StartPicture(t.pass);
  EXPECT_EQ(t.Pixel(12, 9), 0);
}

}  // namespace
