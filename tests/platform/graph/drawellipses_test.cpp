// Ellipses by pixels read back: the midpoint outline, arcs, sectors, pie slices with the
// aspect-derived radius, the reduction of angles, zero radii and thick outlines.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/graph/graph.h"
#include "tests/platform/graph/draw_test.h"
#include "tests/support/rowname.h"

namespace {

bool SameScreen(const GraphState& a, const GraphState& b) {
  return std::memcmp(a.screen.Pixels, b.screen.Pixels, a.screen.Capacity) == 0;
}

TEST(Ellipse, WholeOutlineByTheMidpointRule) {
  auto g = MakeGraph();
  Ellipse(*g, 10, 10, 0, 360, 4, 2);
  EXPECT_EQ(Area(*g, 5, 7, 11, 7), Pic({"...........", "...#####...", "..#.....#..", ".#.......#.",
                                        "..#.....#..", "...#####...", "..........."}));
}

struct ArcCase {
  const char* Name;
  int Start, End;
  std::string Want;  // the area at (5, 7), 11 x 7, around Ellipse(10, 10, ..., 4, 2)
};

class Arcs : public testing::TestWithParam<ArcCase> {};

TEST_P(Arcs, DrawTheOutlinePixelsInTheSpan) {
  const ArcCase& c = GetParam();
  auto g = MakeGraph();
  Ellipse(*g, 10, 10, c.Start, c.End, 4, 2);
  EXPECT_EQ(Area(*g, 5, 7, 11, 7), c.Want);
}

const std::string kWholeOutline = Pic({"...........", "...#####...", "..#.....#..", ".#.......#.",
                                       "..#.....#..", "...#####...", "..........."});

const ArcCase kArcCases[] = {
    {"FirstQuadrant", 0, 90,
     Pic({"...........", ".....###...", "........#..", ".........#.", "...........", "...........",
          "..........."})},
    {"EndBeforeStartWraps", 270, 90,
     Pic({"...........", ".....###...", "........#..", ".........#.", "........#..", ".....###...",
          "..........."})},
    {"ReducedModulo360", 450, 540,
     Pic({"...........", "...###.....", "..#........", ".#.........", "...........", "...........",
          "..........."})},
    {"NegativeStart", -90, 0,
     Pic({"...........", "...........", "...........", ".........#.", "........#..", ".....###...",
          "..........."})},
    {"FullTurn", 0, 360, kWholeOutline},
    {"From360To0", 360, 0, kWholeOutline},
    {"From0To720", 0, 720, kWholeOutline},
    {"EqualEnds", 90, 90, kWholeOutline},
};

INSTANTIATE_TEST_SUITE_P(Cases, Arcs, testing::ValuesIn(kArcCases), RowName);

TEST(Ellipse, OutlineIsSolidWhateverThePatternAndNotFilled) {
  auto a = MakeGraph();
  auto b = MakeGraph();
  SetLineStyle(*b, UserBitLn, 0x0000, NormWidth);
  Ellipse(*a, 60, 40, 0, 360, 30, 17);
  Ellipse(*b, 60, 40, 0, 360, 30, 17);
  EXPECT_TRUE(SameScreen(*a, *b));
  EXPECT_EQ(GetPixel(*a, 60, 40), 0);
  EXPECT_EQ(GetPixel(*a, 90, 40), 15);
  EXPECT_EQ(GetPixel(*a, 60, 23), 15);
}

TEST(Ellipse, ThickOutlineSpreadsAcrossTheCurve) {
  auto g = MakeGraph();
  SetLineStyle(*g, SolidLn, 0, ThickWidth);
  Ellipse(*g, 50, 50, 0, 360, 10, 5);
  // Beside the right tip, where the curve is steep: left and right.
  EXPECT_EQ(Area(*g, 58, 50, 5, 1), Pic({".###."}));
  // Beside the top, where it is flat: above and below.
  EXPECT_EQ(Area(*g, 49, 44, 3, 3), Pic({"###", "###", "###"}));
  EXPECT_EQ(GetPixel(*g, 50, 47), 0);
}

TEST(FillEllipse, FillsExactlyThePixelsInsideThenTheOutline) {
  auto g = MakeGraph();
  SetFillStyle(*g, SolidFill, 2);
  const int cx = 100, cy = 100, rx = 30, ry = 12;
  FillEllipse(*g, cx, cy, rx, ry);
  for (int y = cy - ry - 2; y <= cy + ry + 2; ++y) {
    for (int x = cx - rx - 2; x <= cx + rx + 2; ++x) {
      const long long dx = x - cx, dy = y - cy;
      const bool inside = dx * dx * ry * ry + dy * dy * rx * rx <= 1LL * rx * rx * ry * ry;
      const int c = GetPixel(*g, x, y);
      if (c == 2) {
        EXPECT_TRUE(inside) << x << "," << y;
      }
      if (inside) {
        EXPECT_NE(c, 0) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(GetPixel(*g, cx + rx, cy), 15);
  EXPECT_EQ(GetPixel(*g, cx, cy - ry), 15);
  EXPECT_EQ(GetPixel(*g, cx + rx + 1, cy), 0);
  EXPECT_EQ(GetPixel(*g, cx, cy + ry + 1), 0);
}

TEST(Sector, FillsTheSpanThenDrawsTheArcAndBothRadii) {
  auto g = MakeGraph();
  SetFillStyle(*g, SolidFill, 2);
  Sector(*g, 50, 50, 0, 90, 20, 10);
  EXPECT_EQ(GetPixel(*g, 55, 47), 2);   // inside the quarter
  EXPECT_EQ(GetPixel(*g, 60, 50), 15);  // on the radius at 0 degrees
  EXPECT_EQ(GetPixel(*g, 50, 45), 15);  // on the radius at 90 degrees
  EXPECT_EQ(GetPixel(*g, 70, 50), 15);
  EXPECT_EQ(GetPixel(*g, 50, 40), 15);
  EXPECT_EQ(GetPixel(*g, 45, 47), 0);  // the other quarters stay empty
  EXPECT_EQ(GetPixel(*g, 55, 53), 0);
  EXPECT_EQ(GetPixel(*g, 30, 50), 0);
  EXPECT_EQ(GetPixel(*g, 71, 50), 0);
}

TEST(Sector, WideSpanLeavesOnlyTheGapOut) {
  auto g = MakeGraph();
  SetFillStyle(*g, SolidFill, 2);
  Sector(*g, 50, 50, 45, 315, 20, 20);
  EXPECT_EQ(GetPixel(*g, 60, 50), 0);  // in the gap around 0 degrees
  EXPECT_EQ(GetPixel(*g, 40, 50), 2);
  EXPECT_EQ(GetPixel(*g, 50, 40), 2);
  EXPECT_EQ(GetPixel(*g, 50, 60), 2);
  EXPECT_EQ(GetPixel(*g, 50, 50), 15);  // where the radii meet
  EXPECT_EQ(GetPixel(*g, 64, 36), 15);  // the radius at 45 degrees ends at (64, 36)
  EXPECT_EQ(GetPixel(*g, 64, 64), 15);
}

TEST(Sector, WholeTurnHasNoRadii) {
  for (const auto& [start, end] : {std::pair{0, 720}, std::pair{360, 0}, std::pair{0, 360}}) {
    auto sector = MakeGraph();
    auto whole = MakeGraph();
    SetFillStyle(*sector, SolidFill, 2);
    SetFillStyle(*whole, SolidFill, 2);
    Sector(*sector, 60, 60, start, end, 25, 15);
    FillEllipse(*whole, 60, 60, 25, 15);
    EXPECT_TRUE(SameScreen(*sector, *whole)) << start << " to " << end;
  }
}

struct PieCase {
  const char* Name;
  ::Adapter Adapter;
  int Radius, WantRy;
};

class PieSlices : public testing::TestWithParam<PieCase> {};

TEST_P(PieSlices, AreSectorsWithTheAspectDerivedRadius) {
  const PieCase& c = GetParam();
  auto pie = MakeGraph(c.Adapter);
  auto sector = MakeGraph(c.Adapter);
  const int cx = 300, cy = 100;
  PieSlice(*pie, cx, cy, 30, 200, c.Radius);
  Sector(*sector, cx, cy, 30, 200, c.Radius, c.WantRy);
  EXPECT_TRUE(SameScreen(*pie, *sector));
  // The top of the slice is the vertical radius.
  const int top = GetMaxColor(*pie);
  EXPECT_EQ(GetPixel(*pie, cx, cy - c.WantRy), top);
  EXPECT_EQ(GetPixel(*pie, cx, cy - c.WantRy - 1), 0);
  EXPECT_EQ(GetPixel(*pie, cx - c.Radius, cy), top);
  EXPECT_EQ(GetPixel(*pie, cx - c.Radius - 1, cy), 0);
}

const PieCase kPieCases[] = {
    {"Ega100", Adapter::Ega, 100, 73},  // 100 x 7292 / 10000 = 72.92
    {"Ega7", Adapter::Ega, 7, 5},       // 5.10
    {"Cga100", Adapter::Cga, 100, 42},  // 41.67, rounded up
    {"Cga11", Adapter::Cga, 11, 5},     // 4.58, rounded up
    {"Vga50", Adapter::Vga, 50, 50},
};

INSTANTIATE_TEST_SUITE_P(Cases, PieSlices, testing::ValuesIn(kPieCases), RowName);

TEST(Ellipse, ZeroRadiiGiveLinesAndPoints) {
  auto g = MakeGraph();
  Ellipse(*g, 2, 3, 0, 360, 0, 2);
  FillEllipse(*g, 8, 3, 2, 0);
  Sector(*g, 13, 3, 0, 90, 0, 0);
  PieSlice(*g, 15, 1, 0, 90, 0);
  EXPECT_EQ(GraphResult(*g), GrOk);
  EXPECT_EQ(Area(*g, 0, 0, 16, 6),
            Pic({"................", "..#............#", "..#.............", "..#...#####..#..",
                 "..#.............", "..#............."}));
}

TEST(Ellipse, FlatEllipseReachesItsTips) {
  auto g = MakeGraph();
  Ellipse(*g, 10, 2, 0, 360, 8, 1);
  EXPECT_EQ(GetPixel(*g, 18, 2), 15);
  EXPECT_EQ(GetPixel(*g, 2, 2), 15);
  EXPECT_EQ(GetPixel(*g, 19, 2), 0);
}

// A diagonal pixel of a circle has the angle 45, 135, 225 or 315 exactly: it lies in the
// arc ending there as well as in the arc starting there.
TEST(Ellipse, DiagonalPixelsBelongToBothArcsTheyBound) {
  int diagonals = 0;
  for (int r = 1; r <= 60; ++r) {
    auto whole = MakeGraph();
    Ellipse(*whole, 100, 100, 0, 360, r, r);
    for (int m = 0; m < 4; ++m) {
      const int angle = 45 + 90 * m;
      const int sx = m == 0 || m == 3 ? 1 : -1, sy = m < 2 ? -1 : 1;
      for (int d = 1; d <= r; ++d) {
        if (GetPixel(*whole, 100 + sx * d, 100 + sy * d) == 0) continue;
        ++diagonals;
        auto before = MakeGraph();
        auto after = MakeGraph();
        Ellipse(*before, 100, 100, angle - 45, angle, r, r);
        Ellipse(*after, 100, 100, angle, angle + 45, r, r);
        EXPECT_EQ(GetPixel(*before, 100 + sx * d, 100 + sy * d), 15) << r << " at " << angle;
        EXPECT_EQ(GetPixel(*after, 100 + sx * d, 100 + sy * d), 15) << r << " at " << angle;
      }
    }
  }
  EXPECT_GT(diagonals, 20);
}

// Sector's radii end at (cx + round(rx cos a), cy - round(ry sin a)) with the halves of
// cos 60 and sin 30 rounded away from zero. With an empty fill on a blank screen the sector
// is its arc and its two radii alone.
TEST(Sector, RadiiEndsRoundExactHalvesAwayFromZero) {
  struct End {
    int Angle, Dx, Dy;  // for rx = ry = 7: 7 cos a and 7 sin a rounded
  };
  const End ends[] = {{30, 6, 4},    {60, 4, 6},    {120, -4, 6}, {150, -6, 4},
                      {210, -6, -4}, {240, -4, -6}, {300, 4, -6}, {330, 6, -4}};
  for (const End& e : ends) {
    auto sector = MakeGraph();
    auto parts = MakeGraph();
    SetFillStyle(*sector, EmptyFill, 0);
    Sector(*sector, 50, 50, e.Angle, e.Angle + 90, 7, 7);
    Ellipse(*parts, 50, 50, e.Angle, e.Angle + 90, 7, 7);
    Line(*parts, 50, 50, 50 + e.Dx, 50 - e.Dy);
    Line(*parts, 50, 50, 50 - e.Dy, 50 - e.Dx);  // a + 90: (-sin a, cos a)
    EXPECT_TRUE(SameScreen(*sector, *parts)) << e.Angle << "\n"
                                             << Area(*sector, 40, 40, 21, 21) << "\n"
                                             << Area(*parts, 40, 40, 21, 21);
  }
}

}  // namespace
