// Lines by pixels read back: Bresenham's choices, both end points, the user pattern's
// phase, thickness, refused styles, rectangles, and clipping against a plain unclipped walk.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/graph/graph.h"
#include "tests/platform/graph/draw_test.h"
#include "tests/support/rowname.h"

namespace {

// Draws lines on a blank screen and compares the pixels with small pictures, in which '.' is
// colour 0 and '#' is 15. The table cases fix which pixels Bresenham's rule picks, and the style
// tests fix how the 16-bit pattern and the thickness are applied at each step. ReferenceLine then
// states the whole rule as a plain loop over unlimited coordinates, and the random test demands
// that Line, which clips, gives the same screen byte for byte.
struct LineCase {
  const char* Name;
  int X1, Y1, X2, Y2;
  std::string Want;  // the area from (0, 0), 4 x 4
};

class LinePixels : public testing::TestWithParam<LineCase> {};

TEST_P(LinePixels, FollowBresenhamFromFirstPointToSecond) {
  const LineCase& c = GetParam();
  auto g = MakeGraph();
  Line(*g, c.X1, c.Y1, c.X2, c.Y2);
  EXPECT_EQ(Area(*g, 0, 0, 4, 4), c.Want);
}

// A tie depends on direction. From (0, 0) to (2, 1) d runs 0, 2, 0, so y changes after the second
// pixel and (1, 0) is lit; drawn from the other end the same rule lights (1, 1).
const LineCase kLineCases[] = {
    // d starts at 0: no step at the first pixel, a step at the second.
    {"TieForward", 0, 0, 2, 1, Pic({"##..", "..#.", "....", "...."})},
    {"TieBackward", 2, 1, 0, 0, Pic({"#...", ".##.", "....", "...."})},
    {"Steep", 0, 0, 1, 3, Pic({"#...", "#...", ".#..", ".#.."})},
    {"Diagonal", 3, 0, 0, 3, Pic({"...#", "..#.", ".#..", "#..."})},
    {"Point", 1, 1, 1, 1, Pic({"....", ".#..", "....", "...."})},
    {"Vertical", 2, 3, 2, 0, Pic({"..#.", "..#.", "..#.", "..#."})},
};

INSTANTIATE_TEST_SUITE_P(Cases, LinePixels, testing::ValuesIn(kLineCases), RowName);

TEST(Lines, DrawBothEndPointsAndNothingPast) {
  auto g = MakeGraph();
  Line(*g, 10, 20, 60, 37);
  EXPECT_EQ(GetPixel(*g, 10, 20), 15);
  EXPECT_EQ(GetPixel(*g, 60, 37), 15);
  EXPECT_EQ(GetPixel(*g, 61, 37), 0);
  EXPECT_EQ(GetPixel(*g, 9, 20), 0);
  // A steep line drawn upwards and to the left, so both axes step by -1 and the end to overshoot
  // is row 199.
  Line(*g, 100, 300, 90, 200);
  EXPECT_EQ(GetPixel(*g, 100, 300), 15);
  EXPECT_EQ(GetPixel(*g, 90, 200), 15);
  EXPECT_EQ(GetPixel(*g, 90, 199), 0);
}

TEST(Lines, LineToMovesThePositionAndLineDoesNot) {
  auto g = MakeGraph();
  MoveTo(*g, 5, 5);
  LineTo(*g, 9, 7);
  EXPECT_EQ(GetX(*g), 9);
  EXPECT_EQ(GetY(*g), 7);
  EXPECT_EQ(GetPixel(*g, 5, 5), 15);
  EXPECT_EQ(GetPixel(*g, 9, 7), 15);
  Line(*g, 0, 0, 3, 0);
  EXPECT_EQ(GetX(*g), 9);
}

TEST(LineStyle, UserPatternStartsAtBit15AndRestartsAtEveryLine) {
  auto g = MakeGraph();
  // Step i uses bit 15 - i % 16. 0xC001 has bits 15, 14 and 0, which light steps 0, 1 and 15, then
  // 16 and 17 as the pattern repeats. Column 19 of the first row comes from the second line's
  // first pixel.
  SetLineStyle(*g, UserBitLn, 0xC001, NormWidth);
  MoveTo(*g, 0, 0);
  LineTo(*g, 19, 0);
  LineTo(*g, 19, 3);  // restarts: bits 15, 14 at y = 0 and 1, clear at 2 and 3
  EXPECT_EQ(Area(*g, 0, 0, 20, 4), Pic({"##.............###.#", "...................#",
                                        "....................", "...................."}));
}

TEST(LineStyle, ClearBitsLeaveThePixelUnchanged) {
  auto g = MakeGraph();
  SetColor(*g, 2);
  Line(*g, 0, 0, 7, 0);
  SetColor(*g, 15);
  // 0xA5 is 10100101, so steps 0, 2, 5 and 7 turn to 15 and the others keep colour 2.
  SetLineStyle(*g, UserBitLn, 0xA5A5, NormWidth);
  Line(*g, 0, 0, 7, 0);
  EXPECT_EQ(Area(*g, 0, 0, 8, 1), Pic({"#2#22#2#"}));
  SetLineStyle(*g, UserBitLn, 0x0000, NormWidth);
  Line(*g, 0, 1, 7, 1);
  EXPECT_EQ(Area(*g, 0, 1, 8, 1), Pic({"........"}));
}

TEST(LineStyle, PhaseFollowsTheMajorAxisOfASteepLine) {
  auto g = MakeGraph();
  SetLineStyle(*g, UserBitLn, 0xA000, NormWidth);
  // The steps are (0, 0), (0, 1), (1, 2), (1, 3). Bits 15 and 13 light steps 0 and 2, counted
  // along y.
  Line(*g, 0, 0, 1, 3);
  EXPECT_EQ(Area(*g, 0, 0, 2, 4), Pic({"#.", "..", ".#", ".."}));
}

TEST(LineStyle, ThicknessThreeSpreadsAcrossTheMajorAxis) {
  auto g = MakeGraph();
  SetLineStyle(*g, SolidLn, 0, ThickWidth);
  Line(*g, 1, 2, 5, 2);  // flat: a pixel above and below each step
  Line(*g, 8, 1, 9, 4);  // steep: a pixel left and right
  EXPECT_EQ(Area(*g, 0, 0, 12, 6), Pic({"............", ".#####.###..", ".#####.###..",
                                        ".#####..###.", "........###.", "............"}));
}

TEST(LineStyle, ThickPatternedLineSharesEachStepsBit) {
  auto g = MakeGraph();
  // Thickness 2 also draws three pixels wide, and the three share one pattern bit instead of
  // taking one each.
  SetLineStyle(*g, UserBitLn, 0xA000, 2);
  Line(*g, 0, 1, 3, 1);
  EXPECT_EQ(Area(*g, 0, 0, 4, 3), Pic({"#.#.", "#.#.", "#.#."}));
}

TEST(LineStyle, ThicknessAboveThreeIsRefusedWhole) {
  auto g = MakeGraph();
  SetLineStyle(*g, UserBitLn, 0x1234, 2);
  // By the BGI convention reading the result resets it, so the value checked next belongs to the
  // refused call.
  GraphResult(*g);
  SetLineStyle(*g, SolidLn, 0xFFFF, 4);
  EXPECT_EQ(GraphResult(*g), GrError);
  EXPECT_EQ(g->LineStyle, UserBitLn);
  EXPECT_EQ(g->LinePattern, 0x1234);
  EXPECT_EQ(g->LineThickness, 2);
  SetLineStyle(*g, SolidLn, 0, 0);  // 0 is accepted and draws one pixel wide
  EXPECT_EQ(GraphResult(*g), GrOk);
  Line(*g, 3, 3, 6, 3);
  EXPECT_EQ(Area(*g, 3, 2, 4, 3), Pic({"....", "####", "...."}));
}

TEST(Rectangle, DashedFromTheBottomLeftCornerDrawsFourLinesAsGiven) {
  auto g = MakeGraph();
  SetLineStyle(*g, UserBitLn, 0xCCCC, NormWidth);
  // The dashes show the route: (2, 9) to (12, 9), up to (12, 2), left to (2, 2), down to (2, 9).
  // Each side starts again at bit 15, so changing the order or direction of the sides changes the
  // picture.
  Rectangle(*g, 2, 9, 12, 2);
  EXPECT_EQ(Area(*g, 2, 2, 11, 8),
            Pic({"###..##..##", "#..........", "..........#", "..........#", "#..........",
                 "#..........", "..........#", "##..##..###"}));
}

// The rule walked step by step with a bounds check on every pixel: what clipping at entry
// must reproduce.
void ReferenceLine(std::vector<uint8_t>& px, int w, int h, long long x1, long long y1, long long x2,
                   long long y2, uint16_t pattern, bool thick) {
  // The pattern's phase counts from the true first point even when that is far off the screen; a
  // clipped line must arrive at the same phase and the same d at the edge.
  const long long dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  // An exact diagonal counts as x-major, which decides where the extra pixels of a thick line go.
  const bool xMajor = dx >= dy;
  const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  long long x = x1, y = y1, d = 2 * minor - major;
  auto plot = [&](long long px0, long long py0) {
    if (px0 >= 0 && py0 >= 0 && px0 < w && py0 < h) px[py0 * w + px0] = 15;
  };
  // Running to major inclusive draws both end points, and draws one pixel when they coincide.
  for (long long i = 0; i <= major; ++i) {
    if (pattern & (0x8000 >> (i % 16))) {
      plot(x, y);
      if (thick) {
        plot(x + (xMajor ? 0 : 1), y + (xMajor ? 1 : 0));
        plot(x - (xMajor ? 0 : 1), y - (xMajor ? 1 : 0));
      }
    }
    // Strictly greater: at d = 0 the minor axis stays where it is. The pixel is plotted before
    // this test, so a step shows from the next one.
    if (d > 0) {
      (xMajor ? y : x) += xMajor ? sy : sx;
      d -= 2 * major;
    }
    d += 2 * minor;
    (xMajor ? x : y) += xMajor ? sx : sy;
  }
}

TEST(Lines, ClippedAtEntryMatchTheStepByStepWalk) {
  // A fixed seed keeps the cases the same from run to run with one standard library.
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> near(-60, 700), far(-40000, 40000), pick(0, 3);
  const uint16_t patterns[] = {0xFFFF, 0xE738, 0x8001};
  auto g = MakeGraph();
  std::vector<uint8_t> want;
  for (int n = 0; n < 400; ++n) {
    ClearDevice(*g);
    want.assign(static_cast<size_t>(640 * 480), 0);
    // About one coordinate in four comes from the far range, so many lines cross the screen from
    // distant points or miss it.
    auto coord = [&] { return pick(rng) == 0 ? far(rng) : near(rng); };
    const int x1 = coord(), y1 = coord(), x2 = coord(), y2 = coord();
    // Taking n modulo 3 for the pattern and modulo 2 for the thickness goes through all six
    // combinations.
    const uint16_t pattern = patterns[n % 3];
    const bool thick = n % 2 == 1;
    SetLineStyle(*g, UserBitLn, pattern, thick ? ThickWidth : NormWidth);
    Line(*g, x1, y1, x2, y2);
    ReferenceLine(want, 640, 480, x1, y1, x2, y2, pattern, thick);
    ASSERT_EQ(std::memcmp(g->screen.Pixels, want.data(), want.size()), 0)
        << "line " << x1 << "," << y1 << " to " << x2 << "," << y2 << " pattern " << pattern
        << (thick ? " thick" : "");
  }
}

}  // namespace
