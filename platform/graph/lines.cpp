// Straight lines: the line style, Line, LineTo and Rectangle, and the kit's PatternLine
// under them and under the glyph strokes. A line is walked by
// Bresenham's rule from its first point to its second; the walk is clipped once, at entry,
// to the steps whose pixels can reach the screen, and then runs without bounds checks
// along the major axis.
#include <algorithm>
#include <cstdint>

#include "platform/graph/graph.h"
#include "platform/graph/raster.h"

namespace {

// Patterns of the predefined line styles 0 to 3 (4 is the user's): solid, dotted, centre
// (long and short dashes) and dashed. Bit 15 is the first pixel of a line.
constexpr uint16_t StylePatterns[4] = {0xFFFF, 0xAAAA, 0xFF18, 0xFF00};

using Wide = __int128;  // products of 32-bit deltas in the clip arithmetic

// Smallest step i >= 0 at which the walk has made at least k minor steps. After i steps
// it has made floor((2 * minor * i + major - 1) / (2 * major)) of them, which is what
// the decision rule (d = 2 * minor - major, step when d > 0) yields.
long long FirstStepWith(long long k, long long major, long long minor) {
  if (k <= 0) return 0;
  if (minor == 0) return major + 1;  // never
  const Wide num = Wide(2) * major * k - major + 1;
  const Wide den = Wide(2) * minor;
  const Wide i = (num + den - 1) / den;
  return i > major ? major + 1 : static_cast<long long>(i);
}

long long MinorStepsAfter(long long i, long long major, long long minor) {
  if (major == 0) return 0;
  return static_cast<long long>((Wide(2) * minor * i + major - 1) / (Wide(2) * major));
}

}  // namespace

void SetLineStyle(GraphState& g, int style, uint16_t pattern, int thickness) {
  if (style < SolidLn || style > UserBitLn || thickness < 0 || thickness > ThickWidth) {
    g.Result = GrError;
    return;
  }
  g.LineStyle = style;
  g.LinePattern = style == UserBitLn ? pattern : StylePatterns[style];
  g.LineThickness = thickness;
}

void PatternLine(GraphState& g, int x1, int y1, int x2, int y2, uint16_t pattern, bool thick,
                 uint8_t colour) {
  Screen& s = g.screen;
  const long long dx = std::abs(static_cast<long long>(x2) - x1);
  const long long dy = std::abs(static_cast<long long>(y2) - y1);
  const bool xMajor = dx >= dy;
  const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  // a: the major coordinate, b: the minor one; sa, sb their directions.
  const long long a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;
  const int sa = (xMajor ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  const int sb = (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const long long aMax = (xMajor ? s.Width : s.Height) - 1;
  const long long bMax = (xMajor ? s.Height : s.Width) - 1;
  // A thick line reaches one pixel to each side of its centre across the major axis.
  const int reach = thick ? 1 : 0;

  // A walk that stays on the screen, its reach included, runs whole; any other is cut to
  // the steps that can reach the screen.
  long long i0 = 0, i1 = major;
  const long long a1 = xMajor ? x2 : y2, b1 = xMajor ? y2 : x2;
  if (std::min(a0, a1) < 0 || std::max(a0, a1) > aMax || std::min(b0, b1) < reach ||
      std::max(b0, b1) > bMax - reach) {
    // Steps whose major coordinate lies on the screen.
    i0 = std::max(0LL, sa > 0 ? -a0 : a0 - aMax);
    i1 = std::min(major, sa > 0 ? aMax - a0 : a0);
    // Steps whose minor coordinate, widened by the reach, lies on the screen.
    const long long kLo = sb > 0 ? -reach - b0 : b0 - bMax - reach;
    const long long kHi = sb > 0 ? bMax + reach - b0 : b0 + reach;
    if (kHi < 0) return;
    i0 = std::max(i0, FirstStepWith(kLo, major, minor));
    i1 = std::min(i1, FirstStepWith(kHi + 1, major, minor) - 1);
    if (i0 > i1) return;
  }

  const long long k = i0 == 0 ? 0 : MinorStepsAfter(i0, major, minor);
  long long d =
      static_cast<long long>(Wide(2) * minor - major + Wide(2) * minor * i0 - Wide(2) * major * k);
  long long b = b0 + sb * k;
  const long long a = a0 + sa * i0;
  const long long across = xMajor ? s.Width : 1;  // offset of the next minor coordinate
  const long long stepA = xMajor ? sa : sa * static_cast<long long>(s.Width);
  const long long stepB = sb * across;
  // An index, not a pointer: a thick line's centre may lie one row or column off the screen.
  long long at = xMajor ? b * s.Width + a : a * s.Width + b;
  uint8_t* px = s.Pixels;
  uint16_t bit = static_cast<uint16_t>(0x8000u >> (i0 & 15));

  for (long long i = i0;; ++i) {
    if (pattern & bit) {
      if (reach == 0) {
        px[at] = colour;
      } else {
        if (b >= 0 && b <= bMax) px[at] = colour;
        if (b >= 1 && b - 1 <= bMax) px[at - across] = colour;
        if (b + 1 >= 0 && b < bMax) px[at + across] = colour;
      }
    }
    if (i == i1) break;
    bit = bit == 1 ? 0x8000 : static_cast<uint16_t>(bit >> 1);
    if (d > 0) {
      at += stepB;
      b += sb;
      d -= 2 * major;
    }
    d += 2 * minor;
    at += stepA;
  }
}

void Line(GraphState& g, int x1, int y1, int x2, int y2) {
  const uint16_t pattern = g.LineStyle == SolidLn ? 0xFFFF : g.LinePattern;
  PatternLine(g, x1, y1, x2, y2, pattern, g.LineThickness >= 2, ModeColour(g, g.Colour));
}

void LineTo(GraphState& g, int x, int y) {
  Line(g, g.X, g.Y, x, y);
  g.X = x;
  g.Y = y;
}

void Rectangle(GraphState& g, int x1, int y1, int x2, int y2) {
  Line(g, x1, y1, x2, y1);
  Line(g, x2, y1, x2, y2);
  Line(g, x2, y2, x1, y2);
  Line(g, x1, y2, x1, y1);
}
