// Fill styles, Bar and FillPoly by pixels read back: pattern alignment to the screen,
// refused fills, the even-odd rule with points on edges, concave and self-overlapping
// polygons, and the largest polygon checked pixel by pixel against a point-in-polygon test.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/graph/graph.h"
#include "tests/platform/graph/draw_test.h"
#include "tests/support/rowname.h"

namespace {

constexpr uint8_t kDiagonal[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

TEST(FillPattern, AlignsToTheScreenAndDrawsClearBitsInColourZero) {
  auto g = MakeGraph();
  SetFillStyle(*g, SolidFill, 9);
  Bar(*g, 0, 0, 20, 20);
  SetFillPattern(*g, kDiagonal, 4);
  Bar(*g, 3, 5, 12, 8);  // row 5 uses byte 5, and bit 7 is x = 8
  EXPECT_EQ(Area(*g, 2, 4, 12, 6), Pic({"999999999999", "9..4.......9", "9...4......9",
                                        "9....4.....9", "9.....4....9", "999999999999"}));
}

TEST(FillStyle, EmptyFillsInColourZeroAndSolidInTheFillColour) {
  auto g = MakeGraph();
  SetFillStyle(*g, SolidFill, 3);
  Bar(*g, 0, 0, 3, 0);
  SetFillStyle(*g, EmptyFill, 3);
  Bar(*g, 1, 0, 2, 0);
  EXPECT_EQ(Area(*g, 0, 0, 4, 1), Pic({"3..3"}));
}

TEST(FillStyle, PredefinedStylesAreAcceptedAndDistinct) {
  auto g = MakeGraph();
  std::string seen[12];
  for (int style = 0; style <= 11; ++style) {
    SetFillStyle(*g, style, 15);
    ASSERT_EQ(GraphResult(*g), GrOk) << style;
    Bar(*g, 0, 0, 7, 7);
    seen[style] = Area(*g, 0, 0, 8, 8);
    for (int other = 0; other < style; ++other) EXPECT_NE(seen[style], seen[other]) << style;
  }
}

struct RefusedFill {
  const char* Name;
  ::Adapter Adapter;
  bool UserPattern;
  int Style, Colour;
};

class FillRefused : public testing::TestWithParam<RefusedFill> {};

TEST_P(FillRefused, LeavesTheFillUnchanged) {
  const RefusedFill& c = GetParam();
  auto g = MakeGraph(c.Adapter);
  SetFillPattern(*g, kDiagonal, 1);
  GraphResult(*g);
  const uint8_t other[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  if (c.UserPattern) {
    SetFillPattern(*g, other, c.Colour);
  } else {
    SetFillStyle(*g, c.Style, c.Colour);
  }
  EXPECT_EQ(GraphResult(*g), GrError);
  EXPECT_EQ(g->FillStyle, UserFill);
  EXPECT_EQ(g->FillColour, 1);
  EXPECT_EQ(std::memcmp(g->FillPattern, kDiagonal, 8), 0);
}

const RefusedFill kRefusedFills[] = {
    {"PatternColourAboveMax", Adapter::Vga, true, 0, 16},
    {"PatternColourAboveMaxTwoColour", Adapter::Cga, true, 0, 2},
    {"PatternNegativeColour", Adapter::Vga, true, 0, -1},
    {"StyleColourAboveMax", Adapter::Vga, false, SolidFill, 16},
    {"StyleColourAboveMaxTwoColour", Adapter::Herc, false, SolidFill, 15},
    {"StyleTwelve", Adapter::Vga, false, UserFill, 1},
    {"StyleNegative", Adapter::Vga, false, -1, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, FillRefused, testing::ValuesIn(kRefusedFills), RowName);

TEST(Bar, FillsBothCornersInAnyOrderWithoutOutline) {
  auto g = MakeGraph();
  SetColor(*g, 2);
  SetFillStyle(*g, SolidFill, 5);
  Bar(*g, 4, 3, 1, 1);
  EXPECT_EQ(Area(*g, 0, 0, 6, 5), Pic({"......", ".5555.", ".5555.", ".5555.", "......"}));
}

TEST(FillPoly, FillsTheInteriorThenDrawsTheOutline) {
  auto g = MakeGraph();
  SetFillStyle(*g, SolidFill, 2);
  const GraphPoint tri[] = {{1, 1}, {9, 1}, {1, 9}, {1, 1}};
  FillPoly(*g, 4, tri);
  EXPECT_EQ(Area(*g, 0, 0, 11, 11), Pic({"...........", ".#########.", ".#222222#..", ".#22222#...",
                                         ".#2222#....", ".#222#.....", ".#22#......", ".#2#.......",
                                         ".##........", ".#.........", "..........."}));
}

TEST(FillPoly, ConcavePolygonLeavesItsNotchEmpty) {
  auto g = MakeGraph();
  SetFillStyle(*g, SolidFill, 2);
  const GraphPoint u[] = {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3},
                          {3, 3}, {3, 10}, {0, 10},  {0, 0}};
  FillPoly(*g, 9, u);
  EXPECT_EQ(Area(*g, 0, 0, 12, 12),
            Pic({"###########.", "#222222222#.", "#222222222#.", "#22#####22#.", "#22#...#22#.",
                 "#22#...#22#.", "#22#...#22#.", "#22#...#22#.", "#22#...#22#.", "#22#...#22#.",
                 "####...####.", "............"}));
}

TEST(FillPoly, EvenOddLeavesASquareGoneRoundTwiceEmpty) {
  auto g = MakeGraph();
  SetFillStyle(*g, SolidFill, 2);
  SetLineStyle(*g, UserBitLn, 0x0000, NormWidth);  // no outline: the fill alone
  const GraphPoint twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0},
                              {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  FillPoly(*g, 9, twice);
  EXPECT_EQ(Area(*g, 0, 0, 5, 5), Pic({"22222", "2...2", "2...2", "2...2", "22222"}));
}

TEST(FillPoly, PointsOnSlopedEdgesAreFilled) {
  auto g = MakeGraph();
  SetFillStyle(*g, SolidFill, 2);
  SetLineStyle(*g, UserBitLn, 0x0000, NormWidth);
  // The edge (0, 0)-(4, 2) passes through (2, 1) exactly and between pixels elsewhere.
  const GraphPoint thin[] = {{0, 0}, {4, 2}, {0, 2}};
  FillPoly(*g, 3, thin);
  EXPECT_EQ(Area(*g, 0, 0, 5, 3), Pic({"2....", "222..", "22222"}));
}

TEST(FillPoly, OneVertexTwiceGivesAPoint) {
  auto g = MakeGraph();
  SetFillStyle(*g, SolidFill, 2);
  SetColor(*g, 0);
  const GraphPoint one[] = {{3, 3}, {3, 3}};
  FillPoly(*g, 2, one);
  EXPECT_EQ(Area(*g, 2, 2, 3, 3), Pic({"...", "...", "..."}));
  SetColor(*g, 15);
  SetLineStyle(*g, UserBitLn, 0x0000, NormWidth);
  FillPoly(*g, 2, one);
  EXPECT_EQ(Area(*g, 2, 2, 3, 3), Pic({"...", ".2.", "..."}));
}

// Independent of the row filler: a pixel is in the polygon when it lies on an edge or a
// ray to its right crosses the edges an odd number of times (an edge counts for the rows
// from its lower end up to, not including, its upper end).
bool InPolygon(const std::vector<GraphPoint>& pts, long long x, long long y) {
  bool odd = false;
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const GraphPoint& a = pts[i];
    const GraphPoint& b = pts[(i + 1) % n];
    const long long cross = (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
    if (cross == 0 && x >= std::min(a.X, b.X) && x <= std::max(a.X, b.X) &&
        y >= std::min(a.Y, b.Y) && y <= std::max(a.Y, b.Y)) {
      return true;
    }
    if ((a.Y <= y) == (b.Y <= y)) continue;
    // The crossing's x is right of x when the cross product has the edge's sign.
    const long long side = (b.X - a.X) * (y - a.Y) - (x - a.X) * (b.Y - a.Y);
    if ((b.Y > a.Y) == (side > 0)) odd = !odd;
  }
  return odd;
}

TEST(FillPoly, LargestCountMatchesPointInPolygonEverywhere) {
  // 65,536 points: a bottom edge and a zig-zag top whose edges nearly all cross every
  // row from 100 to 300, so a row holds about 65,000 crossings.
  std::vector<GraphPoint> pts;
  pts.push_back({20, 400});
  for (int j = 0; pts.size() < MaxPolyPoints - 2; ++j) {
    pts.push_back({static_cast<int16_t>(20 + j / 128), static_cast<int16_t>(j % 2 ? 100 : 300)});
  }
  pts.push_back({600, 420});
  pts.push_back({20, 400});
  ASSERT_EQ(pts.size(), MaxPolyPoints);
  auto g = MakeGraph();
  SetFillStyle(*g, SolidFill, 2);
  SetLineStyle(*g, UserBitLn, 0x0000, NormWidth);
  FillPoly(*g, static_cast<uint32_t>(pts.size()), pts.data());
  EXPECT_EQ(GraphResult(*g), GrOk);
  int filled = 0;
  // Every 23rd row, and the rows of the vertices.
  std::vector<int> rows = {100, 300, 400, 420};
  for (int y = 90; y <= 430; y += 23) rows.push_back(y);
  for (int y : rows) {
    for (int x = 10; x < 620; x += 7) {
      const bool want = InPolygon(pts, x, y);
      ASSERT_EQ(GetPixel(*g, x, y) == 2, want) << x << "," << y;
      filled += want;
    }
  }
  EXPECT_GT(filled, 100);
}

TEST(FillPoly, SmallPolygonsMatchPointInPolygonAtEveryPixel) {
  const std::vector<std::vector<GraphPoint>> shapes = {
      {{5, 5}, {30, 8}, {12, 25}, {5, 5}},                             // triangle
      {{2, 2}, {30, 2}, {2, 30}, {30, 30}, {2, 2}},                    // bow tie
      {{16, 1}, {21, 30}, {2, 11}, {30, 11}, {11, 30}, {16, 1}},       // five-pointed star
      {{1, 1}, {31, 3}, {3, 31}, {29, 29}, {8, 5}, {17, 25}, {1, 1}},  // tangled
      {{20, 2}, {30, 30}, {10, 25}, {3, 12}, {20, 2}},  // a vertex passed through on the left
      {{2, 2}, {30, 2}, {30, 30}, {16, 16}, {2, 30}, {8, 16}, {2, 2}},  // and in the middle
  };
  for (const auto& pts : shapes) {
    auto g = MakeGraph();
    SetFillStyle(*g, SolidFill, 2);
    SetLineStyle(*g, UserBitLn, 0x0000, NormWidth);
    FillPoly(*g, static_cast<uint32_t>(pts.size()), pts.data());
    for (int y = 0; y < 33; ++y) {
      for (int x = 0; x < 33; ++x) {
        ASSERT_EQ(GetPixel(*g, x, y) == 2, InPolygon(pts, x, y)) << x << "," << y << "\n"
                                                                 << Area(*g, 0, 0, 33, 33);
      }
    }
  }
}

// Random polygons reaching past the top and left edges, whose edges start above the
// screen and cross rows at every fraction of a pixel: each pixel on the screen as the
// point-in-polygon test has it.
TEST(FillPoly, RandomPolygonsAcrossTheTopLeftCornerMatchPointInPolygon) {
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> coord(-40, 60), corners(3, 12);
  auto g = MakeGraph();
  for (int n = 0; n < 300; ++n) {
    ClearDevice(*g);
    std::vector<GraphPoint> pts(static_cast<size_t>(corners(rng)));
    for (GraphPoint& p : pts)
      p = {static_cast<int16_t>(coord(rng)), static_cast<int16_t>(coord(rng))};
    SetFillStyle(*g, SolidFill, 2);
    SetLineStyle(*g, UserBitLn, 0x0000, NormWidth);
    FillPoly(*g, static_cast<uint32_t>(pts.size()), pts.data());
    for (int y = 0; y <= 61; ++y) {
      for (int x = 0; x <= 61; ++x) {
        ASSERT_EQ(GetPixel(*g, x, y) == 2, InPolygon(pts, x, y))
            << "polygon " << n << " at " << x << "," << y;
      }
    }
  }
}

TEST(FillPoly, MoreThanTheLargestCountIsRefused) {
  std::vector<GraphPoint> pts(MaxPolyPoints + 1, GraphPoint{5, 5});
  auto g = MakeGraph();
  FillPoly(*g, static_cast<uint32_t>(pts.size()), pts.data());
  EXPECT_EQ(GraphResult(*g), GrError);
  EXPECT_EQ(GetPixel(*g, 5, 5), 0);
}

TEST(DrawPoly, DrawsTheLinesBetweenConsecutivePointsOnly) {
  auto g = MakeGraph();
  const GraphPoint open[] = {{0, 0}, {3, 0}, {3, 3}};
  DrawPoly(*g, 3, open);
  EXPECT_EQ(Area(*g, 0, 0, 4, 4), Pic({"####", "...#", "...#", "...#"}));
}

}  // namespace
