// Complete rendering of graphics text (types 12 and 13): the decoding of the bytes, and
// the outline text's place, size, alignment, turn, face, stretch and colour, shown by the
// box its ink covers.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/complete.h"
#include "tests/support/rowname.h"
#include "wpg/complete/text.h"

namespace {

constexpr uint8_t TextType = 12, TextStyleType = 13;
constexpr uint16_t Courier = 0x0DF0, Times = 0x1950, Helvetica = 0x1150;

int SX(int x) {
  return 10 + x;
}
int SY(int y) {
  return 469 - y;
}

struct DecodeCase {
  const char* Name;
  Bytes In;
  std::vector<uint32_t> Want;
};

const DecodeCase kDecodeCases[] = {
    {"Ascii", Text("Hi!"), {'H', 'i', '!'}},
    {"Utf8", {'a', 0xC3, 0xA1, 0xE2, 0x82, 0xAC}, {'a', 0xE1, 0x20AC}},
    {"LoneHighByteIsCodePage", {'c', 0x82}, {'c', 0xE9}},
    {"InvalidUtf8IsCodePage", {0xC3, 'A'}, {0x251C, 'A'}},
    {"OverlongIsCodePage", {0xC0, 0xAF}, {0x2514, 0xBB}},
    {"ControlsLeftOut", {'A', 0x1E, 0x0D, 'B'}, {'A', 'B'}},
    {"ControlsLeftOutOfUtf8", {'A', 0x01, 0xC3, 0xA1}, {'A', 0xE1}},
    {"Utf8DeleteAndC1ControlsLeftOut", {0x7F, 0xC2, 0x80, 0xC2, 0x9F, 0xC2, 0xA0}, {0xA0}},
    {"CodePageHouse", {0x7F}, {0x2302}},
};

class CompleteDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(CompleteDecode, Utf8WhenValidWithAMultiByteSequenceElseCodePage437) {
  const DecodeCase& c = GetParam();
  std::vector<uint32_t> codes(c.In.size() + 1);
  const uint32_t n = DecodeText(c.In.data(), static_cast<uint32_t>(c.In.size()), codes.data());
  codes.resize(n);
  EXPECT_EQ(codes, c.Want);
}

INSTANTIATE_TEST_SUITE_P(Texts, CompleteDecode, testing::ValuesIn(kDecodeCases), RowName);

Bytes Style(uint16_t width, uint16_t height, uint16_t font, uint8_t align, uint8_t colour,
            int16_t angle) {
  return Rec(TextStyleType, Cat({Words({width, height, 0, 0, 0, 0, 0, font}),
                                 {0, align, 3, colour},
                                 Words({static_cast<uint16_t>(angle)})}));
}
Bytes Say(int16_t x, int16_t y, const Bytes& text) {
  return Rec(TextType,
             Cat({Words({static_cast<uint16_t>(text.size())}), SignedPoints({{x, y}}), text}));
}

// The box of the pixels that are neither paper nor the border; empty (Right < Left) when
// there are none.
struct Box {
  int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
};

Box InkBox(const CompletePicture& t, uint32_t* colour = nullptr) {
  Box b;
  for (int y = 10; y < 470; ++y)
    for (int x = 10; x < 630; ++x) {
      const uint32_t p = t.Rgb(x, y);
      if (p == Paper) continue;
      if (colour) *colour = p;
      b.Left = std::min(b.Left, x), b.Right = std::max(b.Right, x);
      b.Top = std::min(b.Top, y), b.Bottom = std::max(b.Bottom, y);
    }
  return b;
}

Box Draw(const Bytes& records, uint32_t* colour = nullptr) {
  CompletePicture t;
  EXPECT_TRUE(t.DrawRecords(619, 459, records));
  return InkBox(t, colour);
}

// One unit to a pixel: a height of 100 is a 100-pixel em, whose capital I stands on the
// baseline 69 pixels high (the face's cap height, 0.688 em), just right of the start.
TEST(CompleteText, BaselineStartAndEmSize) {
  uint32_t colour = 0;
  const Box b = Draw(Cat({Style(60, 100, Helvetica, 0, 0, 0), Say(100, 100, Text("I"))}), &colour);
  EXPECT_EQ(colour, Ink);
  EXPECT_EQ(b.Bottom, SY(100));
  EXPECT_NEAR(b.Height(), 69, 1);
  EXPECT_GT(b.Left, SX(100));
  EXPECT_LT(b.Left, SX(100) + 15);
}

TEST(CompleteText, BlackBeforeAnyAttributesThenThePaletteColour) {
  uint32_t before = 1, after = 1;
  Draw(Say(100, 100, Text("I")), &before);
  Draw(Cat({Style(0, 100, Helvetica, 0, 40, 0), Say(100, 100, Text("I"))}), &after);
  EXPECT_EQ(before, Ink);
  EXPECT_EQ(after, 0xFF0000u);
}

TEST(CompleteText, AlignedLeftCentreOrRightAboutTheStart) {
  const Box left = Draw(Cat({Style(0, 100, Helvetica, 0, 0, 0), Say(300, 100, Text("HH"))}));
  const Box centre = Draw(Cat({Style(0, 100, Helvetica, 1, 0, 0), Say(300, 100, Text("HH"))}));
  const Box right = Draw(Cat({Style(0, 100, Helvetica, 2, 0, 0), Say(300, 100, Text("HH"))}));
  const Box other = Draw(Cat({Style(0, 100, Helvetica, 7, 0, 0), Say(300, 100, Text("HH"))}));
  EXPECT_GE(left.Left, SX(300));
  EXPECT_NEAR((centre.Left + centre.Right) / 2.0, SX(300), 2);
  EXPECT_LE(right.Right, SX(300));
  EXPECT_GT(right.Right, SX(300) - 15);
  EXPECT_EQ(other.Left, right.Left);
  EXPECT_EQ(left.Width(), right.Width());
}

// 90 degrees: the text runs upwards from its start, its glyphs standing on their left.
TEST(CompleteText, TurnedCounterClockwise) {
  const Box b = Draw(Cat({Style(0, 100, Helvetica, 0, 0, 90), Say(300, 100, Text("HHH"))}));
  EXPECT_GT(b.Height(), 2 * b.Width());
  EXPECT_LE(b.Bottom, SY(100));
  EXPECT_LE(b.Right, SX(300));
}

TEST(CompleteText, FaceByFontNumber) {
  const Bytes narrow = Text("iiii");
  const Box mono = Draw(Cat({Style(0, 100, Courier, 0, 0, 0), Say(100, 100, narrow)}));
  const Box sans = Draw(Cat({Style(0, 100, Helvetica, 0, 0, 0), Say(100, 100, narrow)}));
  const Box serif = Draw(Cat({Style(0, 100, Times, 0, 0, 0), Say(100, 100, narrow)}));
  const Box other = Draw(Cat({Style(0, 100, 0x1234, 0, 0, 0), Say(100, 100, narrow)}));
  EXPECT_GT(mono.Width(), sans.Width() + 40);  // every character 0.6 em wide
  EXPECT_EQ(other.Width(), sans.Width());
  EXPECT_NE(serif.Width(), sans.Width());
}

// A width field of 1.2 x the height draws the glyphs twice as wide as 0.6 x (or 0) does.
TEST(CompleteText, WidthFieldStretches) {
  const Box plain = Draw(Cat({Style(0, 100, Helvetica, 0, 0, 0), Say(100, 100, Text("HH"))}));
  const Box same = Draw(Cat({Style(60, 100, Helvetica, 0, 0, 0), Say(100, 100, Text("HH"))}));
  const Box wide = Draw(Cat({Style(120, 100, Helvetica, 0, 0, 0), Say(100, 100, Text("HH"))}));
  EXPECT_EQ(same.Width(), plain.Width());
  EXPECT_NEAR(wide.Width(), 2 * plain.Width(), 3);
  EXPECT_EQ(wide.Height(), plain.Height());
}

// A stretch beyond what the kit draws is drawn at the narrowest it draws, 1/64 (a width
// field of 6 for a height of 640), glyphs and advances alike.
TEST(CompleteText, StretchBeyondTheRangeDrawsAsItsEnd) {
  CompletePicture narrowest, beyond;
  ASSERT_TRUE(narrowest.DrawRecords(
      619, 459, Cat({Style(6, 640, Helvetica, 0, 0, 0), Say(100, 10, Text("IIIIIIII"))})));
  ASSERT_TRUE(beyond.DrawRecords(
      619, 459, Cat({Style(1, 640, Helvetica, 0, 0, 0), Say(100, 10, Text("IIIIIIII"))})));
  EXPECT_GT(InkBox(narrowest).Width(), 12);  // eight stems, each a few pixels apart
  int differ = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differ += narrowest.Rgb(x, y) != beyond.Rgb(x, y);
  EXPECT_EQ(differ, 0);
}

// A character the face lacks is not drawn, but leaves the room of a question mark.
TEST(CompleteText, MissingCharacterAdvancesAsQuestionMark) {
  const Bytes lacking = {'I', 0xE4, 0xB8, 0x80, 'I'};  // U+4E00 between two capitals
  const Box asked = Draw(Cat({Style(0, 100, Helvetica, 0, 0, 0), Say(100, 100, Text("I?I"))}));
  const Box gap = Draw(Cat({Style(0, 100, Helvetica, 0, 0, 0), Say(100, 100, lacking)}));
  EXPECT_EQ(gap.Left, asked.Left);
  EXPECT_EQ(gap.Right, asked.Right);
  CompletePicture t;
  ASSERT_TRUE(
      t.DrawRecords(619, 459, Cat({Style(0, 100, Helvetica, 0, 0, 0), Say(100, 100, lacking)})));
  int middle = 0;
  for (int y = SY(100) - 80; y <= SY(100); ++y)
    for (int x = gap.Left + 20; x < gap.Right - 20; ++x) middle += t.Rgb(x, y) != Paper;
  EXPECT_EQ(middle, 0);
}

// Ten units to a pixel: the em is the height divided by the frame's scale.
TEST(CompleteText, HeightScaledByTheFrame) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(6190, 4590,
                            Cat({Style(0, 1000, Helvetica, 0, 0, 0), Say(1000, 1000, Text("I"))})));
  EXPECT_NEAR(InkBox(t).Height(), 69, 1);
}

// The box-fitted and fixed texts are drawn as in classic, in colours of the palette: the
// fitted text's last colour code (0 without one); the fixed text's colour in effect, which
// the last line attributes record or fitted text set.
Bytes Fitted(const Bytes& text) {
  const uint16_t n = static_cast<uint16_t>(text.size());
  return Rec(
      24, Cat({Words({7, 7, 7, n}), Points({{100, 100}, {400, 200}}), Words({7, 7}), {7}, text}));
}

TEST(CompleteClassicText, FittedTextInItsPaletteColours) {
  uint32_t plain = 1, coded = 1, mapped = 1;
  const Bytes code = {0xD1, 2, 4, 0, 0, 40, 0, 0};
  const Box b = Draw(Fitted(Text("WPG")), &plain);
  Draw(Fitted(Cat({code, Text("WPG")})), &coded);
  Draw(Cat({Rec(14, Cat({Words({0, 1}), {0x00, 0x80, 0x00}})), Fitted(Text("WPG"))}), &mapped);
  EXPECT_EQ(plain, Ink);
  EXPECT_EQ(coded, 0xFF0000u);
  EXPECT_EQ(mapped, 0x008000u);
  EXPECT_GT(b.Width(), 200);  // fitted to the box's width
}

TEST(CompleteClassicText, FixedTextInTheLineColour) {
  uint32_t colour = 1;
  const Box b = Draw(Cat({Rec(2, Cat({{1, 40}, Words({0})})), Rec(26, Text("Fixed"))}), &colour);
  EXPECT_EQ(colour, 0xFF0000u);
  EXPECT_LT(b.Top, 40);  // from the picture's top left corner
  EXPECT_LT(b.Left, 40);
}

// The fixed text's colour, a fitted text's code (index 40, red) or a line colour (index 2)
// being the last one set: the fixed text adds pixels of that colour.
TEST(CompleteClassicText, FixedTextInTheLastColourSet) {
  const Bytes red = Fitted(Cat({{0xD1, 2, 4, 0, 0, 40, 0, 0}, Text("WPG")}));
  const Bytes green = Rec(2, Cat({{1, 2}, Words({0})}));
  // Two lines down: after a fitted text the fixed text stands on its start point.
  const Bytes fixed = Rec(26, Text("\r\n\r\nFixed"));
  struct Case {
    const char* Name;
    Bytes Before;
    uint32_t Colour;
  };
  const Case cases[] = {
      {"FittedTextLast", Cat({green, red}), 0xFF0000u},
      {"LineLast", Cat({red, green}), 0x00AA00u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CompletePicture without, with;
    ASSERT_TRUE(without.DrawRecords(619, 459, c.Before));
    ASSERT_TRUE(with.DrawRecords(619, 459, Cat({c.Before, fixed})));
    EXPECT_GT(with.Count(c.Colour), without.Count(c.Colour) + 20);
  }
}

TEST(CompleteBackground, PaintsThePictureAreaInAPaletteColour) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(
      619, 459,
      Cat({Rec(14, Cat({Words({3, 1}), {0x12, 0x34, 0x56}})), Rec(25, {0, 2, 0, 3, 0})})));
  EXPECT_EQ(t.Rgb(300, 200), 0x123456u);
  EXPECT_EQ(t.Rgb(9, 9), 0x123456u);  // the bar reaches a pixel beyond the area
  EXPECT_EQ(t.Rgb(8, 8), Ink);
}

// Marks of no advance piled at one place, each hundreds of pixels across: the pile draws
// exactly the pixels of one of each, and costs no more than a few of them.
TEST(CompleteText, PileOfMarksDrawsAsOneOfEach) {
  const Bytes pair = {0xCC, 0x81, 0xCC, 0x80};  // U+0301 and U+0300
  Bytes pile;
  while (pile.size() + pair.size() <= 65535 - 6) pile.insert(pile.end(), pair.begin(), pair.end());
  CompletePicture once, piled;
  const Bytes style = Style(0, 3000, Helvetica, 0, 0, 0);
  ASSERT_TRUE(once.DrawRecords(619, 459, Cat({style, Say(600, -2000, pair)})));
  ASSERT_TRUE(piled.DrawRecords(619, 459, Cat({style, Say(600, -2000, pile)})));
  EXPECT_GT(InkBox(once).Width(), 300);  // the marks cross much of the picture
  int differ = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differ += once.Rgb(x, y) != piled.Rgb(x, y);
  EXPECT_EQ(differ, 0);
}

TEST(CompleteText, LongTextStaysBounded) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(
      619, 459, Cat({Style(0, 100, Helvetica, 1, 0, 45), Say(300, 200, Bytes(65535, 'W'))})));
  const Box b = InkBox(t);
  EXPECT_LT(b.Left, SX(250));  // the middle of the text crosses the screen, rising
  EXPECT_GT(b.Right, SX(350));
}

}  // namespace
