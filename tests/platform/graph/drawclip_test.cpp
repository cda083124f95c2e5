// Clipping of every drawing operation at each of the four edges: a figure drawn across an
// edge must show exactly the part of the same figure, drawn whole in the middle, that
// falls on the screen, and touch nothing else (no wrap into the next row, no write outside
// the framebuffer). Figures move by multiples of 8, so fill patterns stay aligned.
#include <gtest/gtest.h>

#include <string>

#include "platform/graph/graph.h"
#include "tests/platform/graph/draw_test.h"

namespace {

constexpr uint8_t kChecker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Each figure is drawn around (x, y), within 60 pixels of it.
struct Figure {
  const char* Name;
  void (*Draw)(GraphState& g, int x, int y);
};

// A concave, self-crossing hexagon around (x, y), closed.
struct Shape {
  GraphPoint Points[6];
  Shape(int x, int y) {
    const GraphPoint rel[6] = {{-50, -40}, {45, -55}, {10, 0}, {55, 50}, {-40, 30}, {-50, -40}};
    for (int i = 0; i < 6; ++i) {
      Points[i] = {static_cast<int16_t>(x + rel[i].X), static_cast<int16_t>(y + rel[i].Y)};
    }
  }
};

const Figure kFigures[] = {
    {"Lines",
     [](GraphState& g, int x, int y) {
       Line(g, x - 55, y - 20, x + 50, y + 33);
       Line(g, x + 12, y - 58, x - 7, y + 51);
     }},
    {"ThickPatternedLines",
     [](GraphState& g, int x, int y) {
       SetLineStyle(g, UserBitLn, 0xE738, ThickWidth);
       Line(g, x - 55, y - 20, x + 50, y + 33);
       Line(g, x + 12, y - 58, x - 7, y + 51);
       Line(g, x - 59, y, x + 59, y);
       Line(g, x, y - 59, x, y + 59);
     }},
    {"Rectangle",
     [](GraphState& g, int x, int y) { Rectangle(g, x - 50, y + 40, x + 30, y - 45); }},
    {"PatternBar",
     [](GraphState& g, int x, int y) {
       SetFillPattern(g, kChecker, 3);
       Bar(g, x + 50, y + 40, x - 45, y - 30);
     }},
    {"FillPoly",
     [](GraphState& g, int x, int y) {
       SetFillStyle(g, 8, 5);
       FillPoly(g, 6, Shape(x, y).Points);
     }},
    {"DrawPoly", [](GraphState& g, int x, int y) { DrawPoly(g, 6, Shape(x, y).Points); }},
    {"FillEllipse",
     [](GraphState& g, int x, int y) {
       SetFillStyle(g, 4, 6);
       FillEllipse(g, x, y, 55, 37);
     }},
    {"ThickArc",
     [](GraphState& g, int x, int y) {
       SetLineStyle(g, SolidLn, 0, ThickWidth);
       Ellipse(g, x, y, 30, 300, 50, 40);
     }},
    {"Sector",
     [](GraphState& g, int x, int y) {
       SetFillStyle(g, SolidFill, 2);
       Sector(g, x, y, 100, 10, 55, 45);
     }},
    {"PieSlice",
     [](GraphState& g, int x, int y) {
       SetFillStyle(g, SolidFill, 2);
       PieSlice(g, x, y, 200, 120, 50);
     }},
    {"Pixels",
     [](GraphState& g, int x, int y) {
       for (int i = -59; i <= 59; i += 3) PutPixel(g, x + i, y + i / 2, 9);
     }},
};

struct Edge {
  const char* Name;
  int X, Y;  // where the figure is centred to cross that edge of a 640 x 480 screen
};

const Edge kEdges[] = {
    {"Left", 16, 240},    {"Right", 624, 240}, {"Top", 320, 16},
    {"Bottom", 320, 464}, {"TopLeft", 8, 8},   {"BottomRight", 632, 472},
};

class Clipping : public testing::TestWithParam<std::tuple<Figure, Edge>> {};

TEST_P(Clipping, ShowsExactlyTheOnScreenPartOfTheWholeFigure) {
  const auto& [figure, edge] = GetParam();
  constexpr int cx = 320, cy = 240;
  auto whole = MakeGraph();
  auto cut = MakeGraph();
  figure.Draw(*whole, cx, cy);
  figure.Draw(*cut, edge.X, edge.Y);
  const int dx = edge.X - cx, dy = edge.Y - cy;
  int shown = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int want = GetPixel(*whole, x - dx, y - dy);
      ASSERT_EQ(GetPixel(*cut, x, y), want) << x << "," << y;
      shown += want != 0;
    }
  }
  EXPECT_GT(shown, 0);
  // Nothing outside the screen's rows, either.
  for (size_t i = 640 * 480; i < cut->screen.Capacity; ++i)
    ASSERT_EQ(cut->screen.Pixels[i], 0);
}

INSTANTIATE_TEST_SUITE_P(FiguresAtEdges, Clipping,
                         testing::Combine(testing::ValuesIn(kFigures), testing::ValuesIn(kEdges)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  std::get<1>(info.param).Name;
                         });

TEST(Clipping, FiguresWhollyOffTheScreenDrawNothing) {
  auto g = MakeGraph();
  for (const Figure& f : kFigures) {
    f.Draw(*g, -200, 240);
    f.Draw(*g, 900, 240);
    f.Draw(*g, 320, -200);
    f.Draw(*g, 320, 700);
    f.Draw(*g, 30000, -30000);
  }
  for (size_t i = 0; i < g->screen.Capacity; ++i) ASSERT_EQ(g->screen.Pixels[i], 0) << i;
}

}  // namespace
