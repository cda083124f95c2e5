// Internals shared by the kit's drawing files: the one span filler under bars, polygons and
// ellipses, the pixel and colour helpers, and the fill pattern table. Not part of the kit's
// interface; only platform/graph/ includes it.
#pragma once

#include <cstdint>

#include "platform/graph/graph.h"

// The colour actually stored: indices beyond the mode's colours wrap, so the framebuffer
// never holds a value the mode cannot show (and images round-trip exactly).
inline uint8_t ModeColor(const GraphState& g, int color) {
  return static_cast<uint8_t>(color & g.MaxColor);
}

// Sets one pixel when it is on the screen.
inline void PlotPixel(Screen& s, long long x, long long y, uint8_t color) {
  if (x < 0 || y < 0 || x >= s.Width || y >= s.Height) return;
  s.Pixels[y * s.Width + x] = color;
}

// The 8 rows of the fill pattern in force (style 0 to 11 from the table, 12 the user's).
const uint8_t* FillRows(const GraphState& g);

// Fills x0..x1 of row y, both included (x0 <= x1), in the fill pattern and fill colour:
// pattern row y mod 8, bit 7 for x mod 8 = 0, set bits in the fill colour, clear bits in 0.
// Clips to the screen.
void FillSpan(GraphState& g, long long y, long long x0, long long x1);
