// Fill styles and the span filler, and Bar. Every filled shape ends in FillSpan, which
// writes a solid row with one memset and a patterned row 8 pixels at a time.
#include <algorithm>
#include <cstring>

#include "platform/graph/graph.h"
#include "platform/graph/raster.h"

namespace {

// The predefined fill styles, one byte per row of 8 pixels, top row first, bit 7 leftmost.
// 0 and 1 are empty and solid; 2 to 11 are this kit's own designs.
constexpr uint8_t FillStyles[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 0 empty: everything colour 0
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 1 solid
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // 2 horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 3 thin rising diagonals
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // 4 thick rising diagonals
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // 5 thick falling diagonals
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // 6 thin falling diagonals
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x80, 0x80, 0x80},  // 7 square grid
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 8 diagonal cross-hatch
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},  // 9 brick wall
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // 10 sparse dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 dense dots
};

}  // namespace

const uint8_t* FillRows(const GraphState& g) {
  if (g.FillStyle == UserFill) return g.FillPattern;
  return FillStyles[std::clamp(g.FillStyle, 0, UserFill - 1)];
}

bool FillRowColours(const GraphState& g, long long y, uint8_t colours[16]) {
  const uint8_t bits = FillRows(g)[y & 7];
  const uint8_t colour = ModeColour(g, g.FillColour);
  if (bits == 0x00 || bits == 0xFF) {
    std::memset(colours, bits == 0 ? 0 : colour, 16);
    return true;
  }
  for (int k = 0; k < 16; ++k) colours[k] = (bits >> (7 - (k & 7))) & 1 ? colour : 0;
  return false;
}

void FillSpan(GraphState& g, long long y, long long x0, long long x1) {
  Screen& s = g.screen;
  if (y < 0 || y >= s.Height) return;
  x0 = std::max(x0, 0LL);
  x1 = std::min(x1, static_cast<long long>(s.Width) - 1);
  if (x0 > x1) return;
  uint8_t colours[16];
  const bool flat = FillRowColours(g, y, colours);
  PutFillRun(s.Pixels + y * s.Width, x0, x1, colours, flat);
}

void SetFillStyle(GraphState& g, int style, int colour) {
  if (style < EmptyFill || style >= UserFill || colour < 0 || colour > g.MaxColour) {
    g.Result = GrError;
    return;
  }
  g.FillStyle = style;
  g.FillColour = colour;
}

void SetFillPattern(GraphState& g, const uint8_t pattern[8], int colour) {
  if (colour < 0 || colour > g.MaxColour) {
    g.Result = GrError;
    return;
  }
  std::memcpy(g.FillPattern, pattern, sizeof g.FillPattern);
  g.FillStyle = UserFill;
  g.FillColour = colour;
}

void Bar(GraphState& g, int x1, int y1, int x2, int y2) {
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), g.screen.Height - 1);
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  for (int y = top; y <= bottom; ++y) FillSpan(g, y, left, right);
}
