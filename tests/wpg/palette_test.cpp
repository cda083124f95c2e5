// The colour tables, the brightness rule, the colour map and the background record.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/harness.h"

namespace {

// Checks how picture colours reach the palette, the display and the fill settings, from fixed
// tables through to painted pixels. The table tests read the palette and grey patterns directly.
// The record tests put bytes behind a Start record, call one handler, then compare the palette,
// the screen and the reader's position. Many inputs end in a 0x5A marker: reading it next proves
// that the handler took neither too few nor too many bytes, which the following record depends on.
constexpr int White = 15;

TEST(DefaultPalette, SpotEntries) {
  const struct {
    int Index;
    uint8_t R, G, B;
  } want[] = {{0, 0, 0, 0},           {1, 0, 0, 0xAA},         {6, 0xAA, 0x55, 0},
              {7, 0xAA, 0xAA, 0xAA},  {15, 0xFF, 0xFF, 0xFF},  {17, 0x15, 0x15, 0x15},
              {31, 0xFF, 0xFF, 0xFF}, {64, 0xFF, 0x7F, 0x7F},  {65, 0xFF, 0x7F, 0x7F},
              {66, 0xFF, 0x9F, 0x7F}, {131, 0x60, 0x3A, 0x70}, {247, 0x2F, 0x30, 0x40},
              {248, 0, 0, 0},         {255, 0, 0, 0}};
  for (const auto& w : want) {
    SCOPED_TRACE(w.Index);
    EXPECT_EQ(DefaultPalette[w.Index][0], w.R);
    EXPECT_EQ(DefaultPalette[w.Index][1], w.G);
    EXPECT_EQ(DefaultPalette[w.Index][2], w.B);
  }
}

// Pattern 2 lights two pixels in every other row, 8 of 64; pattern 9 leaves one dark in every
// other row, so 60 are lit. The ends, 0 and 10, are fully dark and fully lit.
TEST(GreyPatterns, DarkToBright) {
  const uint8_t two[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};
  const uint8_t nine[8] = {0x7F, 0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF};
  EXPECT_EQ(std::memcmp(GreyPatterns[2], two, 8), 0);
  EXPECT_EQ(std::memcmp(GreyPatterns[9], nine, 8), 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(GreyPatterns[0][i], 0);
    EXPECT_EQ(GreyPatterns[10][i], 0xFF);
  }
}

// The steps are tenths of the largest sum, 3 * 255 = 765, rounded up: 76.5 gives 77. Testing both
// sides of each step catches a boundary that is off by one.
TEST(GreyIndex, StepsAtTheirSums) {
  // Each step's sum and the sum below it.
  const int steps[] = {77, 153, 230, 306, 383, 459, 536, 612, 689, 765};
  Palette p;
  // Spreads a sum over red, then green, then blue, because one component holds at most 255: 306
  // becomes 255, 51, 0. All three are rewritten on each call, so nothing remains from the previous
  // sum.
  auto indexOfSum = [&p](int sum) {
    p.CurrentPalette[9][0] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
    p.CurrentPalette[9][1] = static_cast<uint8_t>(sum > 510 ? 255 : sum > 255 ? sum - 255 : 0);
    p.CurrentPalette[9][2] = static_cast<uint8_t>(sum > 510 ? sum - 510 : 0);
    return GreyIndex(p, 9);
  };
  EXPECT_EQ(indexOfSum(0), 0);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(steps[i]);
    EXPECT_EQ(indexOfSum(steps[i] - 1), i);
    EXPECT_EQ(indexOfSum(steps[i]), i + 1);
  }
  ResetPalette(p);
  // The sum is 170, at or above 153 but below 230, hence index 2.
  EXPECT_EQ(GreyIndex(p, 4), 2);  // AA0000
  EXPECT_EQ(GreyIndex(p, 15), 10);
}

TEST(ColourMap, ChangesOnlyItsEntriesAndReadsItsBytes) {
  TestPicture t;
  // The map's data follows the Start record without a record header, so the handler begins at
  // offset 24 and takes 4 bytes of start and count plus 3 * 3 of colour.
  t.LoadRecords(100, 100, Cat({Words({16, 3}), {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0x5A}}));
  LoadColourMap(t.pass);
  EXPECT_EQ(t.reader.ReadPos, 24 + 13);
  EXPECT_EQ(ReadByte(t.reader), 0x5A);
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    for (int c = 0; c < 3; ++c) {
      // Entry 17, component 2 expects 1 + 1 * 3 + 2 = 6; entries outside 16 to 18 must keep their
      // defaults.
      int want = i >= 16 && i <= 18 ? 1 + (i - 16) * 3 + c : DefaultPalette[i][c];
      EXPECT_EQ(t.palette.CurrentPalette[i][c], want);
    }
  }
}

TEST(ColourMap, EmptyMapReadsFourBytes) {
  TestPicture t;
  // The start index lies past the table, which must do no harm when the count is zero.
  t.LoadRecords(100, 100, Cat({Words({300, 0}), {0x5A}}));
  LoadColourMap(t.pass);
  EXPECT_EQ(ReadByte(t.reader), 0x5A);
  EXPECT_EQ(std::memcmp(t.palette.CurrentPalette, DefaultPalette, 768), 0);
}

TEST(ColourMap, EntriesPastIndex255AreReadAndIgnored) {
  TestPicture t;
  t.LoadRecords(100, 100, Cat({Words({254, 3}), {1, 1, 1, 2, 2, 2, 3, 3, 3}, {0x5A}}));
  LoadColourMap(t.pass);
  EXPECT_EQ(ReadByte(t.reader), 0x5A);
  EXPECT_EQ(t.palette.CurrentPalette[254][0], 1);
  EXPECT_EQ(t.palette.CurrentPalette[255][0], 2);
  EXPECT_EQ(t.palette.CurrentPalette[0][0], 0);  // no wrap to the start
}

TEST(ColourMap, LoadPaletteSendsTopSixBits) {
  TestPicture t, ref;
  // The display takes six-bit components: 255, 128 and 3 shifted right by two give 63, 32 and 0.
  // The palette itself keeps the full eight bits.
  SetRGBPalette(ref.graph, 3, 63, 32, 0);
  t.options.LoadPalette = true;
  t.LoadRecords(100, 100, Cat({Words({3, 1}), {255, 128, 3}}));
  LoadColourMap(t.pass);
  EXPECT_EQ(t.palette.CurrentPalette[3][0], 255);
  EXPECT_EQ(t.palette.CurrentPalette[3][1], 128);
  EXPECT_EQ(t.palette.CurrentPalette[3][2], 3);
  EXPECT_EQ(std::memcmp(t.graph.screen.Palette[3], ref.graph.screen.Palette[3], 3), 0);
}

TEST(ColourMap, WithoutLoadPaletteDisplayKeepsItsColours) {
  TestPicture t, ref;
  t.LoadRecords(100, 100, Cat({Words({3, 1}), {255, 128, 3}}));
  LoadColourMap(t.pass);
  // 48 bytes are the display's 16 entries of three components.
  EXPECT_EQ(std::memcmp(t.graph.screen.Palette, ref.graph.screen.Palette, 48), 0);
}

TEST(ColourMap, RedrawStartsFromDefaultPalette) {
  TestPicture t;
  t.Load(
      WpgWriter(100, 100).Record(3, {}).Record(14, Cat({Words({7, 1}), {1, 2, 3}})).End().Data());
  ASSERT_TRUE(t.Draw());
  EXPECT_EQ(t.palette.CurrentPalette[7][0], 1);
  ScriptKeyAt(1);  // the second pass stops after its first record, before the map
  ASSERT_TRUE(t.Draw());
  EXPECT_EQ(t.palette.CurrentPalette[7][0], 0xAA);
  EXPECT_EQ(t.palette.CurrentPalette[7][2], 0xAA);
}

// The background bar of a 9600 x 7200 picture on the VGA screen: (12, 9) to (626, 470).
struct Background {
  explicit Background(Adapter adapter = Adapter::Vga) : t(adapter) {}
  void Run(const Bytes& record, bool hasBitmap = false) {
    t.LoadRecords(9600, 7200, record);
    // LoadRecords has already painted the default bar; clearing it means that any lit pixel
    // afterwards comes from PaintBackground.
    ClearDevice(t.graph);
    // Set after LoadRecords, whose look-ahead decides this flag itself.
    t.frame.HasBitmap = hasBitmap;
    ReadRecordHeader(t.reader);
    PaintBackground(t.pass);
  }
  TestPicture t;
};

TEST(BackgroundRecord, SolidColourFillsFrameAndStaysAsFill) {
  Background b;
  // Length 5 covers one entry: a zero tag, a two-byte count of 0, then colour 4 and one more byte.
  b.Run(Cat({{25, 5, 0}, Words({0}), {4, 0}, {0x5A}}));
  EXPECT_EQ(b.t.Area(11, 8, 3, 3), "...\n.44\n.44\n");
  EXPECT_EQ(b.t.Area(625, 469, 3, 3), "44.\n44.\n...\n");
  EXPECT_EQ(b.t.graph.FillStyle, SolidFill);
  EXPECT_EQ(b.t.graph.FillColour, 4);
  EXPECT_EQ(ReadByte(b.t.reader), 0x5A);
}

TEST(BackgroundRecord, TwoColourScreenUsesGreyPattern) {
  Background b(Adapter::Cga);
  // Default entry 4 has the sum 170, so GreyIndex gives 2 and the fill uses that pattern.
  b.Run(Cat({{25, 5, 0}, Words({0}), {4, 0}}));
  EXPECT_EQ(b.t.graph.FillStyle, UserFill);
  EXPECT_EQ(b.t.graph.FillColour, 1);
  EXPECT_EQ(std::memcmp(b.t.graph.FillPattern, GreyPatterns[2], 8), 0);
  // An 8 x 8 cell at a multiple of 8 shows the pattern's rows, lit in the mode's colour 1.
  std::string cell = b.t.Area(40, 64, 8, 8);
  for (char& ch : cell)
    if (ch != '.' && ch != '\n') ch = '#';
  EXPECT_EQ(cell,
            "#...#...\n........\n..#...#.\n........\n"
            "#...#...\n........\n..#...#.\n........\n");
}

TEST(BackgroundRecord, TaggedEntrySkippedThenColourPaints) {
  Background b;
  // The first entry takes 1 + 2 + 2 bytes and the colour entry 5, which together make the stated
  // length of 10.
  b.Run(Cat({{25, 10, 1}, Words({2}), {0xEE, 0xEE}, {0}, Words({0}), {4, 0}, {0x5A}}));
  EXPECT_EQ(b.t.Pixel(12, 9), 4);
  EXPECT_EQ(ReadByte(b.t.reader), 0x5A);
}

// The length is tested after an entry, not before the first one, so a zero length still paints.
TEST(BackgroundRecord, LengthZeroStillReadsOneEntry) {
  Background b;
  b.Run(Cat({{25, 0, 0}, Words({0}), {4, 0}, {0x5A}}));
  EXPECT_EQ(b.t.Pixel(12, 9), 4);
  EXPECT_EQ(ReadByte(b.t.reader), 0x5A);
}

TEST(BackgroundRecord, WithBitmapReadsButPaintsNothing) {
  Background b;
  // The colour bytes must still be consumed, or the next header would be read from the middle of
  // this record.
  b.Run(Cat({{25, 5, 0}, Words({0}), {4, 0}, {0x5A}}), true);
  EXPECT_EQ(b.t.Pixel(12, 9), 0);
  EXPECT_EQ(b.t.graph.FillColour, White);
  EXPECT_EQ(ReadByte(b.t.reader), 0x5A);
}

TEST(BackgroundRecord, CountPast65535EndsRecord) {
  Background b;
  // The largest length: only the count's limit ends it, after the entry that passes it.
  Bytes records =
      Cat({RecordHeader(25, 0x7FFFFFFF), {1}, Words({65535}), Bytes(65535, 0xEE), {0x5A}});
  // The single entry takes 1 + 2 + 65535 = 65538 bytes, past the limit though far below the stated
  // length.
  b.Run(records);
  EXPECT_EQ(ReadByte(b.t.reader), 0x5A);
}

TEST(BackgroundRecord, EntriesOverrunningLengthEndAtFirstThatReachesIt) {
  Background b;
  // The length says 3 but the entry needs 5: an entry once begun is read whole, so the marker
  // comes next.
  b.Run(Cat({{25, 3, 0}, Words({0}), {4, 0}, {0x5A}}));
  EXPECT_EQ(ReadByte(b.t.reader), 0x5A);
}

}  // namespace
