// Graphics text: the scan of a box-fitted string, the fitting loops' final sizes, and both
// text records drawn on the headless device, checked against the kit called directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/rowname.h"
#include "wpg/handlers.h"
#include "wpg/text.h"

namespace {

constexpr uint8_t FittedTextType = 24;
constexpr uint8_t FixedTextType = 26;
constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;
// On the VGA screen a picture of 619 x 459 units maps one unit to one pixel, origin (10, 10).
constexpr uint16_t PicW = 619;
constexpr uint16_t PicH = 459;

Bytes Record(uint8_t type, const Bytes& data) {
  return Cat({RecordHeader(type, static_cast<uint32_t>(data.size())), data});
}

// A type 24 record's data: the box from a to b and the string.
Bytes FittedText(std::pair<uint16_t, uint16_t> a, std::pair<uint16_t, uint16_t> b,
                 const Bytes& text) {
  uint16_t n = static_cast<uint16_t>(text.size());
  return Cat({Words({7, 7, 7, n}), Points({a, b}), Words({7, 7}), {7}, text});
}

Bytes ColourCode(uint8_t colour) {
  return {0xD1, 2, 4, 0, 0, colour, 0, 0};
}

// Loads the records after a Start record and reads the first header; the screen is black.
void Prepare(TestPicture& t, const Bytes& records, uint16_t w = PicW, uint16_t h = PicH) {
  t.LoadRecords(w, h, records);
  ClearDevice(t.graph);
  ReadRecordHeader(t.reader);
}

// A reference picture with the same frame, a black screen and no records.
void PrepareReference(TestPicture& ref, uint16_t w = PicW, uint16_t h = PicH) {
  ref.LoadRecords(w, h, {});
  ClearDevice(ref.graph);
}

struct ScreenXY {
  int X, Y;
};

ScreenXY Mapped(const PictureFrame& f, uint16_t x, uint16_t y) {
  uint16_t px = 0, py = 0;
  MapPoint(f, x, y, px, py);
  return {f.OriginX + px, f.OriginY + (f.PixelHeight - py)};
}

bool SameScreen(const TestPicture& a, const TestPicture& b) {
  const Screen& s = a.graph.screen;
  return s.Width == b.graph.screen.Width && s.Height == b.graph.screen.Height &&
         std::memcmp(s.Pixels, b.graph.screen.Pixels, size_t(s.Width) * s.Height) == 0;
}

// Lit pixels in rows y0..y1 (both included).
int LitInRows(const TestPicture& t, int y0, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = 0; x < t.graph.screen.Width; ++x) n += t.Pixel(x, y) != 0;
  return n;
}

int LowestLitRow(const TestPicture& t) {
  for (int y = t.graph.screen.Height - 1; y >= 0; --y)
    if (LitInRows(t, y, y) > 0) return y;
  return -1;
}

int LeftmostLitColumn(const TestPicture& t, int y0, int y1) {
  for (int x = 0; x < t.graph.screen.Width; ++x)
    for (int y = y0; y <= y1; ++y)
      if (t.Pixel(x, y) != 0) return x;
  return -1;
}

// The final sizes as the fitting rules state them, found by trying the sizes one by one on
// the kit: after a width grow 2 above the first size wider than the box (401 at the limit),
// after a width shrink 1 above the first size narrower (27 at the limit).
uint16_t ExpectedScaleX(GraphState& g, const std::string& text, uint16_t box) {
  SetTextStyle(g, TriplexFont, HorizDir, 4);
  int n = static_cast<int>(text.size());
  if (uint16_t(TextWidth(g, text.data(), n)) < box) {
    for (int s = 100; s <= 399; ++s) {
      SetUserCharSize(g, s, 100, 100, 100);
      if (uint16_t(TextWidth(g, text.data(), n)) > box) return uint16_t(s + 2);
    }
    return 401;
  }
  for (int s = 100; s >= 26; --s) {
    SetUserCharSize(g, s, 100, 100, 100);
    if (uint16_t(TextWidth(g, text.data(), n)) < box) return uint16_t(s + 1);
  }
  return 27;
}

// After a height grow 1 above the first size taller than the target (400 at the limit);
// after a height shrink 1 below the first size lower (25 at the limit). sx is the width
// size the height loop runs with, 1 below the final one.
uint16_t ExpectedScaleY(GraphState& g, uint16_t sx, uint16_t target) {
  SetTextStyle(g, TriplexFont, HorizDir, 4);
  SetUserCharSize(g, sx, 100, 100, 100);
  if (uint16_t(TextHeight(g, "A", 1)) < target) {
    for (int s = 100; s <= 399; ++s) {
      SetUserCharSize(g, sx, 100, s, 100);
      if (uint16_t(TextHeight(g, "A", 1)) > target) return uint16_t(s + 1);
    }
    return 400;
  }
  for (int s = 100; s >= 26; --s) {
    SetUserCharSize(g, sx, 100, s, 100);
    if (uint16_t(TextHeight(g, "A", 1)) < target) return uint16_t(s - 1);
  }
  return 25;
}

// The kit set up as a fitted text of that size leaves it.
void SetFittedStyle(GraphState& g, int colour, uint16_t sx, uint16_t sy) {
  SetColor(g, colour);
  SetTextStyle(g, TriplexFont, HorizDir, 4);
  SetTextJustify(g, LeftText, BottomText);
  SetUserCharSize(g, sx, 100, sy, 100);
}

void SetFixedStyle(GraphState& g) {
  SetTextStyle(g, SmallFont, HorizDir, 4);
  SetUserCharSize(g, 135, 100, 220, 100);
}

// ---- The scan ----

Bytes HundredAndTwenty() {
  Bytes b(100, 'x');
  for (int i = 0; i < 10; ++i) b.insert(b.end(), {i % 2 ? LF : CR, 'y'});
  return b;
}

struct ScanCase {
  const char* Name;
  Bytes Input;
  std::string Line;
  int LineCount;
  int Colour;  // after SetColor(0) before the scan
};

const ScanCase kScanCases[] = {
    {"Plain", Text("Hello"), "Hello", 1, 0},
    {"Empty", {}, "", 1, 0},
    {"CrLfBreakTwice", {'A', 'B', CR, LF, 'C', 'D'}, "AB\r\rCD", 3, 0},
    {"ColourCode", Cat({ColourCode(5), Text("X")}), "X", 1, 5},
    {"LastColourCodeWins", Cat({ColourCode(5), Text("a"), ColourCode(3), Text("b")}), "ab", 1, 3},
    {"OtherD1TypeSkipped", {0xD1, 3, 2, 0, 9, 9, 'A'}, "A", 1, 0},
    {"SkippedD5", {0xD5, 0, 2, 0, 0, 0, 'Y'}, "Y", 1, 0},
    {"VariableLengthWithHighByte", Cat({{0xFF, 0, 0x00, 0x01}, Bytes(256, 'z'), Text("k")}), "k", 1,
     0},
    {"FixedSkips",
     Cat({{0xC0, 'Z', 'Z', 'Z', 'a', 0xC1},
          Bytes(8, 'Z'),
          {'b', 0xC2},
          Bytes(10, 'Z'),
          {'c', 0xC6},
          Bytes(5, 'Z'),
          {'d'}}),
     "abcd", 1, 0},
    {"CodesBelowD1Appended", {0xD0, 0xC3, 0xC5, 0xC7, 0xCF}, "\xD0\xC3\xC5\xC7\xCF", 1, 0},
    {"CodeLengthPastEndStops", {'A', 0xD5, 0, 5, 0, 'B', CR}, "A", 1, 0},
    {"CodeHeaderPastEndStops", {'A', 0xD1, 2, 4}, "A", 1, 0},
    {"ColourCodeEndingAtLastByte", ColourCode(6), "", 1, 6},
    {"ColourCodeOneByteShortStops", {0xD1, 2, 4, 0, 0, 5, 0}, "", 1, 0},
    {"ColourByteBeyondEndStops", {0xD1, 2, 0, 0, 'Q'}, "", 1, 0},
    {"ShortColourCodeTakesFollowingByte", {0xD1, 2, 0, 0, 'Q', 7}, "Q\x07", 1, 7},
    {"FixedSkipPastEnd", {'A', 0xC1, 'Z'}, "A", 1, 0},
    {"CutAt100CountsEveryBreak", HundredAndTwenty(), std::string(100, 'x'), 11, 0},
};

class Scan : public testing::TestWithParam<ScanCase> {};

TEST_P(Scan, BuildsTextLineLineCountAndColour) {
  const ScanCase& c = GetParam();
  TestPicture t;
  SetColor(t.graph, 0);
  TextScan scan;
  ScanText(t.graph, c.Input.data(), static_cast<uint16_t>(c.Input.size()), scan);
  EXPECT_EQ(std::string(scan.TextLine, scan.Length), c.Line);
  EXPECT_EQ(scan.LineCount, c.LineCount);
  EXPECT_EQ(GetColor(t.graph), c.Colour);
}

INSTANTIATE_TEST_SUITE_P(Codes, Scan, testing::ValuesIn(kScanCases), RowName);

TEST(ScanMono, ColourCodeGivesColourOneOnTwoColourScreen) {
  TestPicture t(Adapter::Cga);
  ASSERT_EQ(GetMaxColor(t.graph), 1);
  SetColor(t.graph, 0);
  Bytes b = Cat({ColourCode(5), Text("X")});
  TextScan scan;
  ScanText(t.graph, b.data(), static_cast<uint16_t>(b.size()), scan);
  EXPECT_EQ(GetColor(t.graph), 1);
  EXPECT_EQ(std::string(scan.TextLine, scan.Length), "X");
}

TEST(ScanLimits, SevenHundredLineBreaksNeverWrapLineCount) {
  TestPicture t;
  Bytes b(MaxTextBytes, LF);
  TextScan scan;
  ScanText(t.graph, b.data(), MaxTextBytes, scan);
  EXPECT_EQ(scan.LineCount, 701);
  EXPECT_EQ(scan.Length, MaxTextLine);
}

// ---- The fitting loops ----

struct FitCase {
  const char* Name;
  std::string Line;
  uint16_t BoxWidth;
  uint16_t Target;
  int WantX;  // 0: as ExpectedScaleX finds it
  int WantY;  // 0: as ExpectedScaleY finds it
};

const FitCase kFitCases[] = {
    {"WidthAndHeightGrow", "Hi", 200, 45, 0, 0},
    {"WidthAndHeightShrink", "ABCDEFGHIJKLMNOP", 120, 12, 0, 0},
    {"EmptyTextGrowsToLimit", "", 100, 30, 401, 0},
    {"ReversedBoxGrowsToLimit", "Wide text", 65336, 30, 401, 0},
    {"ZeroWidthShrinksToLimit", "Hi", 0, 30, 27, 0},
    {"TallTargetGrowsToLimit", "Hi", 200, 1000, 0, 400},
    {"ZeroTargetShrinksToLimit", "Hi", 200, 0, 0, 25},
    {"LineBreaksCountInWidth", "AB\r\rCD", 90, 30, 0, 0},
};

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, FinalSizesFollowTheFittingRules) {
  const FitCase& c = GetParam();
  TestPicture t;
  TextScan scan;
  std::memcpy(scan.TextLine, c.Line.data(), c.Line.size());
  scan.Length = static_cast<int>(c.Line.size());
  TextFit fit = FitText(t.graph, scan, c.BoxWidth, c.Target);

  TestPicture probe;
  uint16_t wantX = c.WantX ? uint16_t(c.WantX) : ExpectedScaleX(probe.graph, c.Line, c.BoxWidth);
  uint16_t wantY = c.WantY ? uint16_t(c.WantY) : ExpectedScaleY(probe.graph, wantX - 1, c.Target);
  EXPECT_EQ(fit.ScaleXPercent, wantX);
  EXPECT_EQ(fit.ScaleYPercent, wantY);
  if (c.WantX) {
    EXPECT_EQ(ExpectedScaleX(probe.graph, c.Line, c.BoxWidth), wantX);
  }
  if (c.WantY) {
    EXPECT_EQ(ExpectedScaleY(probe.graph, wantX - 1, c.Target), wantY);
  }

  // The device is left at the final size, in the Triplex font, left and bottom justified.
  SetFittedStyle(probe.graph, 0, fit.ScaleXPercent, fit.ScaleYPercent);
  int n = scan.Length;
  EXPECT_EQ(TextWidth(t.graph, scan.TextLine, n), TextWidth(probe.graph, scan.TextLine, n));
  EXPECT_EQ(TextHeight(t.graph, "A", 1), TextHeight(probe.graph, "A", 1));
  EXPECT_EQ(t.graph.HorizJustify, LeftText);
  EXPECT_EQ(t.graph.VertJustify, BottomText);
  EXPECT_EQ(t.graph.Font, TriplexFont);
}

INSTANTIATE_TEST_SUITE_P(Loops, Fit, testing::ValuesIn(kFitCases), RowName);

// ---- Type 24 drawn ----

struct OneLineCase {
  const char* Name;
  uint16_t BoxTop;  // WPG y of the second point; the first is at y 100
  int WantOffset;   // pixels above BoxY1
};

// A 31-pixel box grows the height to a size between 100 and 114 %: 7 pixels; a 30-pixel box
// (one line's height at 100 %) shrinks it below 100 %: 6 pixels, the quotient truncated;
// a tall box grows to the limit of 400 %: 28 pixels.
const OneLineCase kOneLineCases[] = {
    {"SmallBox", 131, 7}, {"ShrunkBox", 130, 6}, {"TallBox", 400, 28}};

class FittedOneLine : public testing::TestWithParam<OneLineCase> {};

TEST_P(FittedOneLine, DrawnAboveBoxY1ByScaleYPercent) {
  const OneLineCase& c = GetParam();
  Bytes text = Cat({ColourCode(15), Text("Hi")});
  TestPicture t;
  Prepare(t, Record(FittedTextType, FittedText({100, 100}, {300, c.BoxTop}, text)));
  uint16_t start = t.reader.ReadPos;
  DrawFittedText(t.pass);
  EXPECT_EQ(t.reader.ReadPos - start, 21 + int(text.size()));

  TestPicture ref;
  PrepareReference(ref);
  ScreenXY a = Mapped(ref.frame, 100, 100), b = Mapped(ref.frame, 300, c.BoxTop);
  uint16_t sx = ExpectedScaleX(ref.graph, "Hi", uint16_t(b.X - a.X));
  uint16_t sy = ExpectedScaleY(ref.graph, sx - 1, uint16_t(a.Y - b.Y));
  ASSERT_EQ(sy * 7 / 100, c.WantOffset);
  SetFittedStyle(ref.graph, 15, sx, sy);
  OutTextXY(ref.graph, a.X, a.Y - c.WantOffset, "Hi", 2);

  EXPECT_GT(LitInRows(t, 0, t.graph.screen.Height - 1), 0);
  EXPECT_LE(LowestLitRow(t), a.Y - c.WantOffset);
  EXPECT_TRUE(SameScreen(t, ref));
  EXPECT_EQ(GetColor(t.graph), 15);
}

INSTANTIATE_TEST_SUITE_P(Boxes, FittedOneLine, testing::ValuesIn(kOneLineCases), RowName);

TEST(FittedText, CrLfDrawsThreeLinesFromBoxX1) {
  Bytes text = Cat({ColourCode(15), {'A', 'B', CR, LF, 'C', 'D'}});
  TestPicture t;
  Prepare(t, Record(FittedTextType, FittedText({100, 100}, {300, 190}, text)));
  DrawFittedText(t.pass);

  TestPicture ref;
  PrepareReference(ref);
  ScreenXY a = Mapped(ref.frame, 100, 100), b = Mapped(ref.frame, 300, 190);
  uint16_t sx = ExpectedScaleX(ref.graph, "AB\r\rCD", uint16_t(b.X - a.X));
  uint16_t sy = ExpectedScaleY(ref.graph, sx - 1, uint16_t((a.Y - b.Y) / 3));
  SetFittedStyle(ref.graph, 15, sx, sy);
  int h = TextHeight(ref.graph, "A", 1);
  MoveTo(ref.graph, a.X, a.Y - 3 * h);
  OutText(ref.graph, "A", 1);
  OutText(ref.graph, "B", 1);
  MoveTo(ref.graph, a.X, a.Y - h);
  OutText(ref.graph, "C", 1);
  OutText(ref.graph, "D", 1);
  EXPECT_TRUE(SameScreen(t, ref));

  // A B in the cell ending at BoxY1 - 3h, nothing in the empty line, C D in the last cell.
  EXPECT_GT(LitInRows(t, a.Y - 4 * h, a.Y - 3 * h), 0);
  EXPECT_EQ(LitInRows(t, a.Y - 3 * h + 1, a.Y - 2 * h - 1), 0);
  EXPECT_GT(LitInRows(t, a.Y - 2 * h, a.Y - h), 0);
  EXPECT_EQ(LitInRows(t, a.Y - h + 1, t.graph.screen.Height - 1), 0);
  int left1 = LeftmostLitColumn(t, a.Y - 4 * h, a.Y - 3 * h);
  int left3 = LeftmostLitColumn(t, a.Y - 2 * h, a.Y - h);
  EXPECT_GE(left1, a.X);
  EXPECT_GE(left3, a.X);
  EXPECT_LT(left3, a.X + h);
}

TEST(FittedText, EmptyStringSetsColourZeroAndGrowsWidthToLimit) {
  TestPicture t;
  Prepare(t, Record(FittedTextType, FittedText({100, 100}, {300, 190}, {})));
  SetColor(t.graph, 15);
  uint16_t start = t.reader.ReadPos;
  DrawFittedText(t.pass);
  EXPECT_EQ(t.reader.ReadPos - start, 21);
  EXPECT_EQ(GetColor(t.graph), 0);
  EXPECT_EQ(LitInRows(t, 0, t.graph.screen.Height - 1), 0);
  EXPECT_EQ(t.graph.MulX * 100, 401 * t.graph.DivX);
}

TEST(FittedText, BoxCornersInEitherOrder) {
  auto drawn = [](std::pair<uint16_t, uint16_t> p, std::pair<uint16_t, uint16_t> q, int& mulX,
                  int& mulY) {
    TestPicture t;
    Prepare(t, Record(FittedTextType, FittedText(p, q, Text("Box"))));
    DrawFittedText(t.pass);
    mulX = t.graph.MulX * 1000 / t.graph.DivX;
    mulY = t.graph.MulY * 1000 / t.graph.DivY;
  };
  int x0, y0, x1, y1, x2, y2;
  drawn({100, 100}, {300, 150}, x0, y0);
  drawn({100, 150}, {300, 100}, x1, y1);  // second point below the first
  drawn({300, 100}, {100, 150}, x2, y2);  // second point left of the first
  EXPECT_EQ(y1, y0);
  EXPECT_EQ(x1, x0);
  EXPECT_LT(x0, 4010);
  EXPECT_EQ(x2, 4010);  // BoxWidth above 32767: the width grows to its limit
  EXPECT_EQ(y2, y0);
}

struct LongCase {
  const char* Name;
  int CodeAt;  // 1-based position of a colour code in a 701-byte string
  int WantColour;
};

// At 693 the code's eight bytes end at 700, the last byte kept; at 698 its length word
// would lie partly beyond the kept bytes.
const LongCase kLongCases[] = {{"CodeInsideKeptBytes", 693, 5}, {"CodeCutByLimit", 698, 0}};

class FittedLong : public testing::TestWithParam<LongCase> {};

TEST_P(FittedLong, ReadsAllBytesScansSevenHundred) {
  const LongCase& c = GetParam();
  Bytes text(712, 'w');
  Bytes code = ColourCode(5);
  std::copy(code.begin(), code.end(), text.begin() + (c.CodeAt - 1));
  text.resize(701);
  Bytes records = Cat({Record(FittedTextType, FittedText({100, 100}, {300, 150}, text)),
                       Record(FixedTextType, Text("ok"))});
  TestPicture t;
  Prepare(t, records);
  uint16_t start = t.reader.ReadPos;
  DrawFittedText(t.pass);
  EXPECT_EQ(t.reader.ReadPos - start, 21 + 701);
  EXPECT_EQ(GetColor(t.graph), c.WantColour);
  ReadRecordHeader(t.reader);
  EXPECT_EQ(t.reader.RecordType, FixedTextType);
  EXPECT_EQ(t.reader.RecordLength, 2u);
}

INSTANTIATE_TEST_SUITE_P(Over700, FittedLong, testing::ValuesIn(kLongCases), RowName);

// ---- Type 26 drawn ----

TEST(FixedText, CrLfStartsNextLineAtLeftEdge) {
  TestPicture t;
  Prepare(t, Record(FixedTextType, {'H', 'i', CR, LF, 't', 'o'}));
  uint16_t start = t.reader.ReadPos;
  DrawFixedText(t.pass);
  EXPECT_EQ(t.reader.ReadPos - start, 6);

  TestPicture ref;
  PrepareReference(ref);
  SetFixedStyle(ref.graph);
  int ox = ref.frame.OriginX, oy = ref.frame.OriginY;
  int h = TextHeight(ref.graph, "", 0);
  OutTextXY(ref.graph, ox, oy, "Hi", 2);
  OutTextXY(ref.graph, ox, oy + h, "to", 2);
  EXPECT_TRUE(SameScreen(t, ref));
  EXPECT_GT(LitInRows(t, oy + h, oy + 2 * h), 0);
}

TEST(FixedText, LfContinuesRightOfTextOneLineLower) {
  TestPicture t;
  Prepare(t, Record(FixedTextType, {'a', 'b', LF, 'c', 'd'}));
  DrawFixedText(t.pass);

  TestPicture ref;
  PrepareReference(ref);
  SetFixedStyle(ref.graph);
  int ox = ref.frame.OriginX, oy = ref.frame.OriginY;
  OutTextXY(ref.graph, ox, oy, "ab", 2);
  OutTextXY(ref.graph, ox + TextWidth(ref.graph, "ab", 2), oy + TextHeight(ref.graph, "ab", 2),
            "cd", 2);
  EXPECT_TRUE(SameScreen(t, ref));
  int h = TextHeight(ref.graph, "ab", 2);
  EXPECT_GE(LeftmostLitColumn(t, oy + h + 1, oy + 2 * h), ox + TextWidth(ref.graph, "ab", 2));
}

TEST(FixedText, EmptyRecordReadsAndDrawsNothing) {
  TestPicture t;
  Prepare(t, Cat({Record(FixedTextType, {}), Record(FixedTextType, Text("x"))}));
  uint16_t start = t.reader.ReadPos;
  DrawFixedText(t.pass);
  EXPECT_EQ(t.reader.ReadPos, start);
  EXPECT_EQ(LitInRows(t, 0, t.graph.screen.Height - 1), 0);
  ReadRecordHeader(t.reader);
  EXPECT_EQ(t.reader.RecordType, FixedTextType);
  EXPECT_EQ(t.reader.RecordLength, 1u);
}

TEST(FixedText, LongLineDrawnInPiecesThenLf) {
  Bytes data = Cat({Bytes(200, 'm'), {LF}, Text("yz")});
  TestPicture t;
  Prepare(t, Record(FixedTextType, data));
  uint16_t start = t.reader.ReadPos;
  DrawFixedText(t.pass);
  EXPECT_EQ(t.reader.ReadPos - start, 203);

  TestPicture ref;
  PrepareReference(ref);
  SetFixedStyle(ref.graph);
  std::string piece(79, 'm');
  int w79 = TextWidth(ref.graph, piece.data(), 79);
  int w42 = TextWidth(ref.graph, piece.data(), 42);
  int h = TextHeight(ref.graph, "", 0);
  int x = ref.frame.OriginX, y = ref.frame.OriginY;
  OutTextXY(ref.graph, x, y, piece.data(), 79);
  OutTextXY(ref.graph, x + w79, y, piece.data(), 79);
  OutTextXY(ref.graph, x + 2 * w79, y, piece.data(), 42);
  OutTextXY(ref.graph, x + 2 * w79 + w42, y + h, "yz", 2);
  EXPECT_TRUE(SameScreen(t, ref));
}

TEST(FixedText, BeforeAndAfterFittedTextInOnePass) {
  Bytes records = Cat(
      {Record(FixedTextType, Text("ab")),
       Record(FittedTextType, FittedText({300, 100}, {500, 150}, Cat({ColourCode(4), Text("F")}))),
       Record(FixedTextType, Text("cd"))});
  TestPicture t;
  Prepare(t, records, PicW, 200);  // origin low enough for text above it
  int ox = t.frame.OriginX, oy = t.frame.OriginY;

  // First: the pass's defaults, colour GetMaxColor, left and top justification.
  DrawFixedText(t.pass);
  TestPicture ref;
  PrepareReference(ref, PicW, 200);
  SetFixedStyle(ref.graph);
  OutTextXY(ref.graph, ox, oy, "ab", 2);
  EXPECT_TRUE(SameScreen(t, ref));
  EXPECT_GT(LitInRows(t, oy, oy + TextHeight(ref.graph, "", 0)), 0);

  ReadRecordHeader(t.reader);
  ASSERT_EQ(t.reader.RecordType, FittedTextType);
  DrawFittedText(t.pass);
  ClearDevice(t.graph);
  ReadRecordHeader(t.reader);
  ASSERT_EQ(t.reader.RecordType, FixedTextType);
  DrawFixedText(t.pass);

  // Then: the fitted text's colour, and left and bottom justification.
  TestPicture ref2;
  PrepareReference(ref2, PicW, 200);
  SetColor(ref2.graph, 4);
  SetTextJustify(ref2.graph, LeftText, BottomText);
  SetFixedStyle(ref2.graph);
  OutTextXY(ref2.graph, ox, oy, "cd", 2);
  EXPECT_TRUE(SameScreen(t, ref2));
  EXPECT_EQ(LitInRows(t, oy + 1, t.graph.screen.Height - 1), 0);
  EXPECT_GT(LitInRows(t, 0, oy), 0);
}

TEST(TextPass, RecordsFollowOneAnotherInADrawingPass) {
  Bytes records = Cat({Record(FixedTextType, {'a', CR, LF, 'b'}),
                       Record(FittedTextType, FittedText({100, 100}, {300, 150},
                                                         Cat({ColourCode(2), Text("Mid")}))),
                       Record(FixedTextType, Text("z"))});
  TestPicture t;
  WpgWriter w(PicW, 200);
  w.Raw(records).End();
  t.Load(w.Data());
  ASSERT_TRUE(t.Draw());
  EXPECT_EQ(t.reader.RecordType, 16);

  // The same records handed to the handlers one by one, on the same background.
  TestPicture ref;
  ref.LoadRecords(PicW, 200, records);
  ReadRecordHeader(ref.reader);
  DrawFixedText(ref.pass);
  ReadRecordHeader(ref.reader);
  DrawFittedText(ref.pass);
  ReadRecordHeader(ref.reader);
  DrawFixedText(ref.pass);
  EXPECT_TRUE(SameScreen(t, ref));
  EXPECT_EQ(GetColor(t.graph), 2);
  // The background bar is in colour 15; the fitted text and the last fixed text, drawn
  // above the bar's top in the margin, are in colour 2.
  int aboveBar = 0, inBar = 0;
  for (int y = 0; y < t.graph.screen.Height; ++y) {
    for (int x = 0; x < t.graph.screen.Width; ++x) {
      if (t.Pixel(x, y) == 2) ++(y < t.frame.OriginY - 1 ? aboveBar : inBar);
    }
  }
  EXPECT_GT(aboveBar, 0);
  EXPECT_GT(inBar, 0);
}

// ---- The 200-row screen ----

TEST(CgaText, FixedTextKeepsSizeFour) {
  TestPicture t(Adapter::Cga);
  Prepare(t, Record(FixedTextType, Text("Hi")), 1000, 1000);
  DrawFixedText(t.pass);

  TestPicture ref(Adapter::Cga);
  PrepareReference(ref, 1000, 1000);
  SetTextStyle(ref.graph, SmallFont, HorizDir, 4);
  EXPECT_EQ(TextHeight(t.graph, "", 0), TextHeight(ref.graph, "", 0));
  OutTextXY(ref.graph, ref.frame.OriginX, ref.frame.OriginY, "Hi", 2);
  EXPECT_TRUE(SameScreen(t, ref));
  EXPECT_GT(LitInRows(t, 0, t.graph.screen.Height - 1), 0);
}

TEST(CgaText, HeightGrowRunsToLimitAndKeepsLastAcceptedSize) {
  Bytes text = Cat({ColourCode(5), Text("Hi")});
  TestPicture t(Adapter::Cga);
  Prepare(t, Record(FittedTextType, FittedText({100, 100}, {400, 900}, text)), 1000, 1000);
  DrawFittedText(t.pass);
  EXPECT_EQ(GetColor(t.graph), 1);

  TestPicture ref(Adapter::Cga);
  PrepareReference(ref, 1000, 1000);
  ScreenXY a = Mapped(ref.frame, 100, 100), b = Mapped(ref.frame, 400, 900);
  SetTextStyle(ref.graph, TriplexFont, HorizDir, 4);
  SetUserCharSize(ref.graph, 100, 100, 199, 100);
  ASSERT_LT(TextHeight(ref.graph, "A", 1), a.Y - b.Y);  // never taller than the box
  EXPECT_EQ(TextHeight(t.graph, "A", 1), TextHeight(ref.graph, "A", 1));
  EXPECT_EQ(t.graph.MulY * 100, 199 * t.graph.DivY);

  // ScaleYPercent ends at 400 although the device kept 199 %: 28 pixels above BoxY1, at
  // the size of the height loop's last accepted call.
  uint16_t sx = ExpectedScaleX(ref.graph, "Hi", uint16_t(b.X - a.X));
  SetFittedStyle(ref.graph, 1, sx - 1, 199);
  OutTextXY(ref.graph, a.X, a.Y - 28, "Hi", 2);
  EXPECT_TRUE(SameScreen(t, ref));
  EXPECT_LE(LowestLitRow(t), a.Y - 28);
  EXPECT_GT(LitInRows(t, 0, a.Y - 28), 0);
}

}  // namespace

// A stated length of 2^31 - 1 in a short file: the text that is there is drawn, the rest of
// the record is passed over at once with the state that reading it byte by byte leaves.
TEST(FixedText, RecordPastTheEndOfTheFileEndsAtOnce) {
  constexpr uint32_t Huge = 0x7FFFFFFF;
  const Bytes records = Cat({RecordHeader(FixedTextType, Huge, 6), Text("Hi")});
  TestPicture t;
  Prepare(t, records);
  DrawFixedText(t.pass);

  TestPicture ref;
  Prepare(ref, records);
  SkipBytes(ref.reader, Huge);
  EXPECT_EQ(t.reader.ReadPos, ref.reader.ReadPos);
  EXPECT_EQ(t.reader.BytesInBuffer, ref.reader.BytesInBuffer);
  EXPECT_EQ(t.reader.BufferRefilled, ref.reader.BufferRefilled);

  ClearDevice(ref.graph);
  SetFixedStyle(ref.graph);
  OutTextXY(ref.graph, ref.frame.OriginX, ref.frame.OriginY, "Hi", 2);
  EXPECT_TRUE(SameScreen(t, ref));
  EXPECT_GT(LitInRows(t, 0, t.graph.screen.Height - 1), 0);
}
