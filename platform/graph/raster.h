// Internals shared by the kit's drawing files: the one span filler under bars, polygons and
// ellipses, the pixel and colour helpers, and the fill pattern table. Not part of the kit's
// interface; only platform/graph/ includes it.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/graph/graph.h"

// The colour actually stored: indices beyond the mode's colours wrap, so the framebuffer
// never holds a value the mode cannot show (and images round-trip exactly).
inline uint8_t ModeColour(const GraphState& g, int colour) {
  return static_cast<uint8_t>(colour & g.MaxColour);
}

// Sets one pixel when it is on the screen.
inline void PlotPixel(Screen& s, long long x, long long y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= s.Width || y >= s.Height) return;
  s.Pixels[y * s.Width + x] = colour;
}

// A line by Bresenham's rule from (x1, y1) to (x2, y2), both ends drawn, in colour: pixel i
// of the walk is drawn when bit 15 - i mod 16 of pattern is set; thick adds a pixel to each
// side across the major axis. Clipped once at entry; the line style in force is not used.
void PatternLine(GraphState& g, int x1, int y1, int x2, int y2, uint16_t pattern, bool thick,
                 uint8_t colour);

// A solid line one pixel wide in colour (the glyph strokes).
inline void SolidThinLine(GraphState& g, int x1, int y1, int x2, int y2, uint8_t colour) {
  PatternLine(g, x1, y1, x2, y2, 0xFFFF, false, colour);
}

// The 8 rows of the fill pattern in force (style 0 to 11 from the table, 12 the user's).
const uint8_t* FillRows(const GraphState& g);

// The colours of row y of the fill in force: pixel x takes colours[x & 7] (row y mod 8 of
// the pattern, bit 7 for x mod 8 = 0, set bits in the fill colour, clear bits in 0), and
// colours[8..15] repeat them, so that any 8 pixels from x are colours[x & 7] onwards. True
// when the row is all one colour.
bool FillRowColours(const GraphState& g, long long y, uint8_t colours[16]);

// Writes pixels x0..x1 of a screen row (both included, x0 <= x1, all on the screen) in the
// colours FillRowColours gave: a row of one colour at once, another 8 pixels at a time.
inline void PutFillRun(uint8_t* row, long long x0, long long x1, const uint8_t colours[16],
                       bool flat) {
  if (flat) {
    std::memset(row + x0, colours[0], static_cast<size_t>(x1 - x0 + 1));
    return;
  }
  long long x = x0;
  for (; x + 7 <= x1; x += 8) std::memcpy(row + x, colours + (x & 7), 8);
  for (; x <= x1; ++x) row[x] = colours[x & 7];
}

// Fills x0..x1 of row y, both included (x0 <= x1), in the fill pattern and fill colour:
// pattern row y mod 8, bit 7 for x mod 8 = 0, set bits in the fill colour, clear bits in 0.
// Clips to the screen.
void FillSpan(GraphState& g, long long y, long long x0, long long x1);
