// Bitmap records on the headless device: row geometry, the colour rules on each kind of
// screen, row repeats, scrolling in bands, where the decoder stops and what it leaves for
// the next record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/rowname.h"
#include "wpg/handlers.h"

namespace {

constexpr uint8_t EndType = 16;

// A bitmap record's data: the 10-byte header, then the coded rows.
Bytes BitmapData(uint16_t width, uint16_t height, uint16_t depth, const Bytes& rows) {
  return Cat({Words({width, height, depth, 0, 0}), rows});
}

Bytes Rec(uint8_t type, const Bytes& data) {
  return Cat({RecordHeader(type, static_cast<uint32_t>(data.size())), data});
}

Bytes EndRec() {
  return RecordHeader(EndType, 0);
}

// A literal run of up to 127 bytes.
Bytes Literal(const Bytes& bytes) {
  return Cat({Bytes{static_cast<uint8_t>(bytes.size())}, bytes});
}

// n bytes of 0xFF as 0x80 runs of at most 255.
Bytes Ones(uint32_t n) {
  Bytes out;
  for (; n > 0; n -= n > 255 ? 255 : n) {
    out.push_back(0x80);
    out.push_back(static_cast<uint8_t>(n > 255 ? 255 : n));
  }
  return out;
}

// The 8 pixels at (x, y) as a byte, the first pixel in bit 7, a set bit for any colour.
int RowByte(const TestPicture& t, int x, int y) {
  int b = 0;
  for (int i = 0; i < 8; ++i) b = b << 1 | (t.Pixel(x + i, y) != 0 ? 1 : 0);
  return b;
}

void Paint(GraphState& g, int x0, int y0, int x1, int y1, int colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) PutPixel(g, x, y, colour);
}

// Runs the record whose header is next through the dispatcher.
void DrawNext(TestPicture& t) {
  ReadRecordHeader(t.reader);
  DispatchRecord(t.pass, t.reader.RecordType);
}

uint8_t NextType(TestPicture& t) {
  ReadRecordHeader(t.reader);
  return t.reader.RecordType;
}

// ---- Row geometry: bytes per row, pixels per row with the padding, the start x. ----

struct GeometryCase {
  const char* Name;
  ::Adapter Adapter;
  uint16_t Width, Depth;
  int StartX, RowPixels;
};

const GeometryCase kGeometryCases[] = {
    {"OneBit100Wide", Adapter::Vga, 100, 1, 267, 104},
    {"FourBit101Wide", Adapter::Vga, 101, 4, 268, 102},
    {"TwoBit5Wide", Adapter::Vga, 5, 2, 315, 8},
    {"EightBit3Wide", Adapter::Ega, 3, 8, 318, 3},
    {"OneBit100OnHercules", Adapter::Herc, 100, 1, 307, 104},
    {"EightBitAsWideAsMaxX", Adapter::Vga, 639, 8, 0, 639},
    {"OneBitScreenWide", Adapter::Vga, 640, 1, 0, 640},
    {"OneBitWiderThan32767", Adapter::Vga, 40000, 1, 0, 40000},
};

class BitmapGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(BitmapGeometry, RowsStartAtRowStartXAndHoldRowPixels) {
  const GeometryCase& c = GetParam();
  TestPicture t(c.Adapter);
  const uint32_t bytesPerRow = (uint32_t{c.Width} * c.Depth + 7) / 8;
  t.LoadRecords(100, 100,
                Cat({Rec(11, BitmapData(c.Width, 2, c.Depth, Ones(2 * bytesPerRow))), EndRec()}));
  DrawNext(t);
  const int maxX = GetMaxX(t.graph), top = GetMaxColor(t.graph);
  const int last = c.StartX + c.RowPixels - 1;
  for (int y : {10, 11}) {
    EXPECT_EQ(t.Pixel(c.StartX, y), top) << "row " << y;
    if (c.StartX > 0) {
      EXPECT_EQ(t.Pixel(c.StartX - 1, y), 0) << "row " << y;
    }
    EXPECT_EQ(t.Pixel(last < maxX ? last : maxX, y), top) << "row " << y;
    if (last < maxX) {
      EXPECT_EQ(t.Pixel(last + 1, y), 0) << "row " << y;
    }
  }
  EXPECT_EQ(t.Pixel(c.StartX, 12), 0);
  EXPECT_EQ(NextType(t), EndType);
}

INSTANTIATE_TEST_SUITE_P(Widths, BitmapGeometry, testing::ValuesIn(kGeometryCases), RowName);

// ---- Depth 1 on every adapter: 0 draws colour 0, 1 draws GetMaxColor. ----

struct AdapterCase {
  const char* Name;
  ::Adapter Adapter;
  int StartX;  // of an 8-pixel row
};

const AdapterCase kAdapterCases[] = {
    {"Vga", Adapter::Vga, 315}, {"Mcga", Adapter::Mcga, 315}, {"Ega", Adapter::Ega, 315},
    {"Cga", Adapter::Cga, 315}, {"Herc", Adapter::Herc, 355},
};

class OneBitColours : public testing::TestWithParam<AdapterCase> {};

TEST_P(OneBitColours, ZeroIsColourZeroAndOneIsTheTopColour) {
  const AdapterCase& c = GetParam();
  TestPicture t(c.Adapter);
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(8, 1, 1, Literal({0x55}))), EndRec()}));
  const int top = GetMaxColor(t.graph);
  Paint(t.graph, c.StartX, 10, c.StartX + 7, 10, top);
  DrawNext(t);
  EXPECT_EQ(t.Area(c.StartX - 1, 10, 10, 1, top), "..#.#.#.#.\n");
}

INSTANTIATE_TEST_SUITE_P(Adapters, OneBitColours, testing::ValuesIn(kAdapterCases), RowName);

// ---- The colour rules: the same row over a painted row and over a black row. ----

struct ColourCase {
  const char* Name;
  ::Adapter Adapter;
  uint16_t Depth;
  bool Mono;
  Bytes Row;              // 4 pixels
  const char* OverPaint;  // row 10, painted in colour 5 (1 on a two-colour screen)
  const char* OverBlack;  // row 11
};

const ColourCase kColourCases[] = {
    {"Depth4On16ColoursIsTheColourNumber", Adapter::Vga, 4, false, {0x01, 0x2F}, ".12F", ".12F"},
    {"Depth2On16ColoursIsTheColourNumber", Adapter::Vga, 2, false, {0x1B}, ".12F", ".12F"},
    // 0 is black and 7 is (128, 128, 128), exactly 12800: both keep what was there.
    {"Depth8On16ColoursByBrightness",
     Adapter::Vga,
     8,
     false,
     {0x00, 0x07, 0x08, 0xFF},
     "55FF",
     "..FF"},
    {"Depth8MonoBitmaps", Adapter::Vga, 8, true, {0x00, 0x07, 0x01, 0xFF}, "5FFF", ".FFF"},
    {"Depth4MonoBitmaps", Adapter::Vga, 4, true, {0x01, 0x2F}, ".FFF", ".FFF"},
    {"Depth2OnTwoColours", Adapter::Cga, 2, false, {0x1B}, "1111", ".111"},
    {"Depth4OnTwoColoursByBrightness", Adapter::Cga, 4, false, {0x07, 0x8F}, "1111", "..11"},
};

class BitmapColours : public testing::TestWithParam<ColourCase> {};

TEST_P(BitmapColours, RulesInOrder) {
  const ColourCase& c = GetParam();
  TestPicture t(c.Adapter);
  const Bytes rows = Cat({Literal(c.Row), Literal(c.Row)});
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(4, 2, c.Depth, rows)), EndRec()}));
  const uint8_t grey[3] = {128, 128, 128}, white[3] = {255, 255, 255};
  std::memcpy(t.palette.CurrentPalette[7], grey, 3);
  std::memcpy(t.palette.CurrentPalette[8], white, 3);
  t.options.MonoBitmaps = c.Mono;
  const int x0 = 317;  // (639 - 4) div 2
  Paint(t.graph, x0, 10, x0 + 3, 10, GetMaxColor(t.graph) == 1 ? 1 : 5);
  DrawNext(t);
  EXPECT_EQ(t.Area(x0, 10, 4, 1), std::string(c.OverPaint) + "\n");
  EXPECT_EQ(t.Area(x0, 11, 4, 1), std::string(c.OverBlack) + "\n");
  EXPECT_EQ(t.Pixel(x0 - 1, 11), 0);
  EXPECT_EQ(t.Pixel(x0 + 4, 11), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, BitmapColours, testing::ValuesIn(kColourCases), RowName);

// ---- Repeating the row above. ----

TEST(BitmapRepeat, CountThreeCopiesTheWholeWidthRowAbove) {
  TestPicture t;
  const Bytes rows = Cat({Literal({0xA5}), Bytes{0x00, 3}, Literal({0x3C})});
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(8, 5, 1, rows)), EndRec()}));
  PutPixel(t.graph, 0, 10, 3);
  PutPixel(t.graph, 639, 10, 3);
  DrawNext(t);
  for (int y = 11; y <= 13; ++y) {
    EXPECT_EQ(RowByte(t, 315, y), 0xA5) << "row " << y;
    EXPECT_EQ(t.Pixel(0, y), 3) << "row " << y;
    EXPECT_EQ(t.Pixel(639, y), 3) << "row " << y;
  }
  EXPECT_EQ(RowByte(t, 315, 14), 0x3C);  // BitmapY went on by 3
  EXPECT_EQ(t.Pixel(0, 14), 0);
  EXPECT_EQ(RowByte(t, 315, 15), 0);
  EXPECT_EQ(NextType(t), EndType);  // RowNumber went on by 3: five rows are done
}

TEST(BitmapRepeat, CountZeroChangesNothing) {
  TestPicture t;
  const Bytes rows = Cat({Literal({0xA5}), Bytes{0x00, 0}, Literal({0x3C})});
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(8, 2, 1, rows)), EndRec()}));
  DrawNext(t);
  EXPECT_EQ(RowByte(t, 315, 10), 0xA5);
  EXPECT_EQ(RowByte(t, 315, 11), 0x3C);
  EXPECT_EQ(RowByte(t, 315, 12), 0);
  EXPECT_EQ(NextType(t), EndType);
}

TEST(BitmapRepeat, AtTheTopCopiesTheCaptionRowAbove) {
  TestPicture t;
  const Bytes rows = Cat({Bytes{0x00, 2}, Literal({0x81})});
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(8, 3, 1, rows)), EndRec()}));
  for (int x = 0; x <= 639; x += 3) PutPixel(t.graph, x, 9, x % 16);
  DrawNext(t);
  for (int y = 9; y <= 11; ++y)
    for (int x = 0; x <= 639; ++x) ASSERT_EQ(t.Pixel(x, y), x % 3 ? 0 : x % 16) << x << ", " << y;
  EXPECT_EQ(t.Area(314, 12, 10, 1, 15), ".#......#.\n");
  EXPECT_EQ(NextType(t), EndType);
}

TEST(BitmapRepeat, NearTheBottomIsClampedAndNeverScrolls) {
  TestPicture t;
  // Row 1 at y = 10, copies to y = 464, then 255 more from y = 465: only 15 fit.
  const Bytes rows =
      Cat({Literal({0xFF, 0x00}), Bytes{0x00, 255, 0x00, 200, 0x00, 255}, Literal({0x0F})});
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(16, 2000, 1, rows)), EndRec()}));
  ScriptKeyAt(5);  // stop after the partial row that follows the repeats
  DrawNext(t);
  const std::string full = "########........\n";
  EXPECT_EQ(t.Area(311, 10, 16, 1, 15), full);
  EXPECT_EQ(t.Area(311, 464, 16, 1, 15), full);
  EXPECT_EQ(t.Area(311, 477, 16, 1, 15), full);
  EXPECT_EQ(t.Area(311, 479, 16, 1, 15), full);  // only a repeat reaches the bottom row
  EXPECT_EQ(t.Area(311, 478, 16, 1, 15), "....####........\n");  // BitmapY = GetMaxY - 1
}

// ---- Scrolling in bands. ----

struct ScrollCase {
  const char* Name;
  ::Adapter Adapter;
  int Band;    // 5000 div GetMaxX
  int StartX;  // of an 8-pixel row
};

const ScrollCase kScrollCases[] = {
    {"Vga", Adapter::Vga, 7, 315}, {"Ega", Adapter::Ega, 7, 315},   {"Herc", Adapter::Herc, 6, 355},
    {"Cga", Adapter::Cga, 7, 315}, {"Mcga", Adapter::Mcga, 7, 315},
};

class BitmapScroll : public testing::TestWithParam<ScrollCase> {};

// Rows 10 to GetMaxY - 1 fill up; finishing the row at GetMaxY - 1 scrolls once, and
// the next row is drawn at GetMaxY - ScrollBand.
TEST_P(BitmapScroll, FirstStepMovesRowsUpAndClearsTheBottom) {
  const ScrollCase& c = GetParam();
  TestPicture t(c.Adapter);
  const int maxX = GetMaxX(t.graph), maxY = GetMaxY(t.graph), band = c.Band;
  const int mark = GetMaxColor(t.graph);  // columns 0 and GetMaxX, outside the bitmap
  const int before = maxY - 10;           // rows drawn before the first step
  Bytes rows;
  for (int k = 1; k <= before + 1; ++k) rows = Cat({rows, Literal({static_cast<uint8_t>(k)})});
  t.LoadRecords(
      100, 100,
      Cat({Rec(11, BitmapData(8, static_cast<uint16_t>(before + 1), 1, rows)), EndRec()}));
  Paint(t.graph, 0, 0, 0, maxY, mark);
  Paint(t.graph, maxX, 0, maxX, maxY, mark);
  DrawNext(t);
  EXPECT_EQ(RowByte(t, c.StartX, 10), 1 + band);
  EXPECT_EQ(RowByte(t, c.StartX, maxY - 1 - band), before & 0xFF);
  EXPECT_EQ(RowByte(t, c.StartX, maxY - band), (before + 1) & 0xFF);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(t.Pixel(0, y), mark) << "caption row " << y;
  EXPECT_EQ(t.Pixel(0, 10), mark);
  EXPECT_EQ(t.Pixel(0, maxY - band), mark);  // moved there from the bottom row
  for (int y = maxY - band + 1; y <= maxY; ++y) {
    EXPECT_EQ(t.Pixel(0, y), 0) << "row " << y;
    EXPECT_EQ(t.Pixel(maxX, y), 0) << "row " << y;
    EXPECT_EQ(RowByte(t, c.StartX, y), 0) << "row " << y;
  }
  EXPECT_EQ(NextType(t), EndType);
}

INSTANTIATE_TEST_SUITE_P(Adapters, BitmapScroll, testing::ValuesIn(kScrollCases), RowName);

TEST(BitmapScrollTall, ScreenShowsTheLastRowsInOrder) {
  TestPicture t;
  const int total = 469 + 7 * 50 + 3;  // ends 3 rows after a scroll step, at y = 474
  Bytes rows;
  for (int k = 1; k <= total; ++k) rows = Cat({rows, Literal({static_cast<uint8_t>(k)})});
  t.LoadRecords(100, 100,
                Cat({Rec(11, BitmapData(8, static_cast<uint16_t>(total), 1, rows)), EndRec()}));
  DrawNext(t);
  for (int y = 10; y <= 474; ++y)
    ASSERT_EQ(RowByte(t, 315, y), (total - (474 - y)) & 0xFF) << "row " << y;
  for (int y = 475; y <= 479; ++y) EXPECT_EQ(RowByte(t, 315, y), 0) << "row " << y;
  EXPECT_EQ(NextType(t), EndType);
}

// Pixels drawn before the bitmap, outside its columns, move with every step: up by 7 a
// step until they pass row 17, where the next step covers them.
TEST(BitmapScrollTall, PixelsBesideTheBitmapMoveWithEveryStep) {
  TestPicture t;
  const int steps = 61, total = 469 + 7 * (steps - 1);  // ends on a step
  t.LoadRecords(
      100, 100,
      Cat({Rec(11, BitmapData(8, static_cast<uint16_t>(total), 1, Ones(total))), EndRec()}));
  PutPixel(t.graph, 100, 400, 9);  // gone after 56 steps
  PutPixel(t.graph, 600, 479, 9);  // only the first step takes the bottom row
  DrawNext(t);
  for (int y = 0; y <= 479; ++y) {
    ASSERT_EQ(t.Pixel(100, y), 0) << "row " << y;
    ASSERT_EQ(t.Pixel(600, y), y == 479 - 7 * steps ? 9 : 0) << "row " << y;
    ASSERT_EQ(RowByte(t, 315, y), y >= 10 && y < 472 ? 0xFF : 0) << "row " << y;
  }
  EXPECT_EQ(NextType(t), EndType);
}

// The row's last column is blank until the first step and drawn after it: it scrolls with
// the rest.
TEST(BitmapScrollTall, ColumnFirstDrawnAfterAStepScrollsToo) {
  TestPicture t;
  const int total = 469 + 7 * 10 + 3;  // 11 steps, then rows 472 to 474
  // 469 rows of 0xFE in runs of 127, 127, 127 and 88, then 73 rows of 0x01.
  const Bytes rows = {0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFE, 0xD8, 0xFE, 0xC9, 0x01};
  t.LoadRecords(100, 100,
                Cat({Rec(11, BitmapData(8, static_cast<uint16_t>(total), 1, rows)), EndRec()}));
  DrawNext(t);
  for (int y = 10; y <= 479; ++y) {
    const int row = total - (474 - y);  // the bitmap row shown at y
    ASSERT_EQ(RowByte(t, 315, y), y > 474 ? 0 : row <= 469 ? 0xFE : 0x01) << "row " << y;
  }
  EXPECT_EQ(NextType(t), EndType);
}

// A zero-width bitmap draws in the one column GetMaxX div 2; its scroll steps clear it.
TEST(BitmapScrollTall, WidthZeroScrollsItsOneColumn) {
  TestPicture t;
  // 1000 one-pixel rows: 469 fill rows 10 to 478, then 76 steps and 6 rows from 472.
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(0, 1000, 1, Ones(125))), EndRec()}));
  DrawNext(t);
  for (int y = 10; y <= 479; ++y) {
    ASSERT_EQ(t.Pixel(319, y), y <= 477 ? 15 : 0) << "row " << y;
    ASSERT_EQ(t.Pixel(318, y), 0) << "row " << y;
    ASSERT_EQ(t.Pixel(320, y), 0) << "row " << y;
  }
  EXPECT_EQ(NextType(t), EndType);
}

// ---- Where decoding stops. ----

TEST(BitmapEnd, RunPastTheLastRowIsDrawnWholeAndTheNextHeaderFollows) {
  TestPicture t;
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(8, 1, 1, {0x83, 0xF0})), EndRec()}));
  DrawNext(t);
  for (int y = 10; y <= 12; ++y) EXPECT_EQ(RowByte(t, 315, y), 0xF0) << "row " << y;
  EXPECT_EQ(RowByte(t, 315, 13), 0);
  EXPECT_EQ(NextType(t), EndType);
}

TEST(BitmapEnd, CodedDataBeyondTheLastRowIsTheNextHeader) {
  TestPicture t;
  // The stated length covers both runs; only the first is decoded.
  t.LoadRecords(
      100, 100,
      Cat({Rec(11, BitmapData(8, 1, 1, Cat({Literal({0xFF}), Literal({0x0F})}))), EndRec()}));
  DrawNext(t);
  EXPECT_EQ(RowByte(t, 315, 10), 0xFF);
  EXPECT_EQ(RowByte(t, 315, 11), 0);
  ReadRecordHeader(t.reader);
  EXPECT_EQ(t.reader.RecordType, 1);
  EXPECT_EQ(t.reader.RecordLength, 0x0Fu);
}

TEST(BitmapEnd, KeyStopsAfterTheCurrentOpcodeAndStaysWaiting) {
  TestPicture t;
  const Bytes rows = Cat({Literal({0xFF}), Bytes{0x82, 0x0F}, Literal({0xF0})});
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(8, 10, 1, rows)), EndRec()}));
  ScriptKeyAt(2);
  DrawNext(t);
  EXPECT_EQ(KeyPolls(), 2);
  EXPECT_EQ(RowByte(t, 315, 10), 0xFF);
  EXPECT_EQ(RowByte(t, 315, 11), 0x0F);  // the run under way is finished
  EXPECT_EQ(RowByte(t, 315, 12), 0x0F);
  EXPECT_EQ(RowByte(t, 315, 13), 0);
  EXPECT_TRUE(t.options.KeyWaiting());
  EXPECT_EQ(ReadByte(t.reader), 0x01);  // the next opcode is left unread
}

TEST(BitmapEnd, DataEndingEarlyKeepsWhatWasDrawn) {
  TestPicture t;
  Bytes rows;
  for (int k = 1; k <= 20; ++k) rows = Cat({rows, Literal({static_cast<uint8_t>(k)})});
  t.LoadRecords(100, 100, Rec(11, BitmapData(8, 30, 1, rows)));  // no End record either
  DrawNext(t);
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(RowByte(t, 315, 9 + k), k) << "row " << k;
  EXPECT_EQ(RowByte(t, 315, 30), 0);
  EXPECT_GT(t.reader.ReadPos, t.reader.BytesInBuffer);
}

TEST(BitmapEnd, RowsAcrossBufferRefills) {
  TestPicture t(Adapter::Vga, 64);
  Bytes rows;
  for (int k = 1; k <= 20; ++k) rows = Cat({rows, Literal(Bytes(8, static_cast<uint8_t>(k)))});
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(64, 20, 1, rows)), EndRec()}));
  DrawNext(t);
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(RowByte(t, 287, 9 + k), k) << "row " << k;
    EXPECT_EQ(RowByte(t, 287 + 56, 9 + k), k) << "row " << k;
  }
  EXPECT_EQ(NextType(t), EndType);
}

TEST(BitmapEnd, MoreThan32767RowsStopAtTheHeight) {
  TestPicture t;
  Bytes rows = Literal({0xFF});
  for (int i = 0; i < 157; ++i) rows = Cat({rows, Bytes{0x00, 255}});  // 1 + 157 x 255 = 40036
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(8, 40000, 1, rows)), EndRec()}));
  DrawNext(t);
  EXPECT_EQ(RowByte(t, 315, 479), 0xFF);
  EXPECT_EQ(NextType(t), EndType);
}

// ---- Record types and the file's passes. ----

TEST(BitmapRecord, Type20IsType11AfterItsTenBytes) {
  const Bytes data = BitmapData(8, 4, 1, Cat({Literal({0xA5}), Bytes{0x00, 2, 0x81, 0x3C}}));
  TestPicture a, b;
  a.LoadRecords(100, 100, Cat({Rec(11, data), EndRec()}));
  b.LoadRecords(100, 100, Cat({Rec(20, Cat({Bytes(10, 0xEE), data})), EndRec()}));
  DrawNext(a);
  DrawNext(b);
  EXPECT_EQ(RowByte(b, 315, 12), 0xA5);
  EXPECT_EQ(RowByte(b, 315, 13), 0x3C);
  EXPECT_EQ(std::memcmp(a.graph.screen.Pixels, b.graph.screen.Pixels, a.graph.screen.Capacity),
            0);
  EXPECT_EQ(NextType(a), EndType);
  EXPECT_EQ(NextType(b), EndType);
}

TEST(BitmapRecord, BitmapPastOffset10000PaintsTheBackgroundOnlyOnTheFirstPass) {
  TestPicture t;
  WpgWriter w(100, 100);
  w.Record(3, Bytes(10000, 0));  // the pre-scan stops behind it
  w.Record(11, BitmapData(8, 1, 1, Literal({0xFF}))).End();
  t.Load(w.Data());
  ASSERT_TRUE(t.Draw());
  EXPECT_TRUE(t.frame.HasBitmap);
  EXPECT_EQ(t.Pixel(320, 400), 15);
  EXPECT_EQ(RowByte(t, 315, 10), 0xFF);
  ASSERT_TRUE(t.Draw());
  EXPECT_EQ(t.Pixel(320, 400), 0);
  EXPECT_EQ(RowByte(t, 315, 10), 0xFF);
}

// No pixels to a row: RowStartX is GetMaxX div 2 and every pixel ends its row.
TEST(BitmapRecord, WidthZeroPutsEachPixelOnARowOfItsOwn) {
  TestPicture t;
  t.LoadRecords(100, 100, Cat({Rec(11, BitmapData(0, 3, 1, Literal({0xA0}))), EndRec()}));
  Paint(t.graph, 319, 10, 320, 18, 5);
  DrawNext(t);
  EXPECT_EQ(t.Area(319, 10, 2, 9), "F5\n.5\nF5\n.5\n.5\n.5\n.5\n.5\n55\n");
  EXPECT_EQ(NextType(t), EndType);  // the opcode is done whole: 8 rows for a height of 3
}

class UnsupportedDepth : public testing::TestWithParam<uint16_t> {};

TEST_P(UnsupportedDepth, ReadsTheHeaderOnlyAndDrawsNothing) {
  TestPicture t;
  // The stated length holds row data that must not be read.
  t.LoadRecords(100, 100,
                Cat({RecordHeader(11, 12), Words({8, 4, GetParam(), 0, 0}), EndRec(), Ones(1)}));
  t.frame.HasBitmap = false;
  DrawNext(t);
  EXPECT_TRUE(t.frame.HasBitmap);
  EXPECT_EQ(NextType(t), EndType);
  const uint8_t* p = t.graph.screen.Pixels;
  EXPECT_EQ(std::count(p, p + 640 * 480, 0), 640 * 480);
}

INSTANTIATE_TEST_SUITE_P(Depths, UnsupportedDepth, testing::Values(0, 3, 5, 16, 0xFFFF));

}  // namespace
