// Ellipses and their partial forms: Ellipse (an arc of the outline), FillEllipse, Sector
// and PieSlice. The outline comes from the midpoint rule with integer decision variables,
// walked over one quadrant and mirrored into the other three; it is always solid. A pixel
// belongs to an angle span by its parametric angle atan2((cy - y) * rx, (x - cx) * ry),
// tested with cross products against the span's end directions, exact on the axes and
// diagonals.
#include <algorithm>
#include <cmath>

#include "platform/graph/graph.h"
#include "platform/graph/raster.h"

namespace {

// Radii are 16-bit values from the program; larger ones are cut so that the decision
// variables stay within 64 bits.
constexpr long long MaxRadius = 32767;

long long Radius(int r) {
  return std::min<long long>(std::abs(static_cast<long long>(r)), MaxRadius);
}

// The direction of an angle in degrees: its part within the quadrant, turned by whole
// quarters, so the four quadrants are exact mirrors. Exact where exactness decides a pixel:
// on the axes, on the diagonals (equal parts, so a pixel with equal parts lies on a span's
// edge), and where the cosine or sine is one half (a half rounds away from zero).
void Direction(long long degrees, double& c, double& s) {
  const long long a = ((degrees % 360) + 360) % 360;
  const long long within = a % 90;
  double c0, s0;
  if (within == 0) {
    c0 = 1;
    s0 = 0;
  } else if (within == 30 || within == 60) {
    const double half = 0.5, root = std::sqrt(3.0) / 2;
    c0 = within == 30 ? root : half;
    s0 = within == 30 ? half : root;
  } else if (within == 45) {
    c0 = s0 = std::sqrt(0.5);
  } else {
    const double r = static_cast<double>(within) * M_PI / 180.0;
    c0 = std::cos(r);
    s0 = std::sin(r);
  }
  switch (a / 90) {
    case 0:
      c = c0, s = s0;
      break;
    case 1:
      c = -s0, s = c0;
      break;
    case 2:
      c = -c0, s = -s0;
      break;
    default:
      c = s0, s = -c0;
      break;
  }
}

// An angle span from start to end, counter-clockwise. Start and end are taken modulo 360
// and an end not beyond the start goes on to the next turn; so equal ends, and start 0
// with end 360, make a whole turn, as does a span of 360 or more.
struct AngleSpan {
  bool Whole;
  bool Wide;      // more than half a turn
  double Sx, Sy;  // start direction
  double Ex, Ey;  // end direction
};

AngleSpan MakeSpan(int start, int end) {
  AngleSpan span{};
  const long long s = ((start % 360) + 360) % 360;
  long long e = ((end % 360) + 360) % 360;
  if (e <= s) e += 360;
  span.Whole = static_cast<long long>(end) - start >= 360 || e - s >= 360;
  span.Wide = e - s > 180;
  Direction(s, span.Sx, span.Sy);
  Direction(e, span.Ex, span.Ey);
  return span;
}

// Whether the vector (u, v), y up, lies at most half a turn after the start direction, and
// at most half a turn before the end direction. Along a row (v fixed, u growing) each holds
// for a prefix or a suffix of the pixels: the rounded products and differences are
// monotonic in u.
bool AfterStart(const AngleSpan& span, double u, double v) {
  return span.Sx * v - span.Sy * u >= 0;
}
bool BeforeEnd(const AngleSpan& span, double u, double v) {
  return u * span.Ey - v * span.Ex >= 0;
}

// True when the vector (u, v), y up, lies in the span; the centre (0, 0) always does.
bool InSpan(const AngleSpan& span, double u, double v) {
  if (span.Whole) return true;
  const bool afterStart = AfterStart(span, u, v);
  const bool beforeEnd = BeforeEnd(span, u, v);
  return span.Wide ? afterStart || beforeEnd : afterStart && beforeEnd;
}

// The pixels x0..x1 (x0 <= x1) for which holds(x) is true, when it is true for a prefix or a
// suffix of them: lo..hi, empty when lo > hi. Found by bisection at the change.
template <class Holds>
void TrueRun(long long x0, long long x1, Holds holds, long long& lo, long long& hi) {
  const bool first = holds(x0), last = holds(x1);
  lo = x0;
  hi = x1;
  if (first == last) {
    if (!first) lo = x1 + 1;
    return;
  }
  long long a = x0, b = x1;  // holds(a) == first, holds(b) == last
  while (b - a > 1) {
    const long long m = a + (b - a) / 2;
    (holds(m) == first ? a : b) = m;
  }
  if (first) {
    hi = a;
  } else {
    lo = b;
  }
}

// Walks the quadrant from (0, ry) to (rx, 0) by the midpoint rule, calling
// put(x, y, xMajor) for each point; xMajor is true where the curve runs flatter than 45
// degrees (one point per column). The decision variables are scaled by 4 to stay integer.
template <class Put>
void WalkQuadrant(long long rx, long long ry, Put put) {
  const long long rx2 = rx * rx, ry2 = ry * ry;
  long long x = 0, y = ry;
  long long p = 4 * ry2 - 4 * rx2 * ry + rx2;  // at the midpoint (x + 1, y - 1/2)
  while (ry2 * x < rx2 * y) {
    put(x, y, true);
    if (p < 0) {
      p += 4 * ry2 * (2 * x + 3);
    } else {
      p += 4 * ry2 * (2 * x + 3) - 8 * rx2 * (y - 1);
      --y;
    }
    ++x;
  }
  // At the midpoint (x + 1/2, y - 1).
  long long q = ry2 * (2 * x + 1) * (2 * x + 1) - 4 * rx2 * ry2 + 4 * rx2 * (y - 1) * (y - 1);
  while (y > 0) {
    put(x, y, false);
    if (q > 0) {
      q += 4 * rx2 * (3 - 2 * y);
    } else {
      q += 8 * ry2 * (x + 1) + 4 * rx2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
  // The last row runs out to the tip, which a flat ellipse would otherwise miss; the tip
  // itself is steep unless the ellipse is flat.
  for (; x <= rx; ++x) put(x, 0, x < rx || ry == 0);
}

// The outline pixels of the ellipse that lie in the span, in the drawing colour and
// thickness. A thick outline adds the pixels beside each point across the direction the
// curve runs in, as a thick line does.
void DrawOutline(GraphState& g, long long cx, long long cy, long long rx, long long ry,
                 const AngleSpan& span) {
  Screen& s = g.screen;
  const uint8_t colour = ModeColour(g, g.Colour);
  const bool thick = g.LineThickness >= 2;
  // Angles use radii of at least 1, so the halves of a flat ellipse keep their angles.
  const double ax = static_cast<double>(std::max(rx, 1LL));
  const double ay = static_cast<double>(std::max(ry, 1LL));
  WalkQuadrant(rx, ry, [&](long long x, long long y, bool xMajor) {
    for (int m = 0; m < 4; ++m) {
      const long long dx = m & 1 ? -x : x, dy = m & 2 ? -y : y;  // dy: up on the screen
      if (!InSpan(span, static_cast<double>(dx) * ay, static_cast<double>(dy) * ax)) continue;
      const long long px = cx + dx, py = cy - dy;
      PlotPixel(s, px, py, colour);
      if (thick) {
        PlotPixel(s, px + (xMajor ? 0 : 1), py + (xMajor ? 1 : 0), colour);
        PlotPixel(s, px - (xMajor ? 0 : 1), py - (xMajor ? 1 : 0), colour);
      }
    }
  });
}

// Largest h with h * h <= n.
long long FloorSqrt(long long n) {
  long long h = static_cast<long long>(std::sqrt(static_cast<double>(n)));
  while (h > 0 && h * h > n) --h;
  while ((h + 1) * (h + 1) <= n) ++h;
  return h;
}

// The filled ellipse: every pixel with ((x - cx) / rx)^2 + ((y - cy) / ry)^2 <= 1 whose
// angle lies in the span, in the fill pattern. A zero radius leaves a line one pixel wide.
void FillArea(GraphState& g, long long cx, long long cy, long long rx, long long ry,
              const AngleSpan& span) {
  const long long rx2 = rx * rx, ry2 = ry * ry;
  const long long top = std::max(cy - ry, 0LL);
  const long long bottom = std::min(cy + ry, static_cast<long long>(g.screen.Height) - 1);
  const double ax = static_cast<double>(std::max(rx, 1LL));
  const double ay = static_cast<double>(std::max(ry, 1LL));
  for (long long y = top; y <= bottom; ++y) {
    const long long dy = y - cy;
    // Half the row's width: the largest h with h^2 ry^2 <= rx^2 (ry^2 - dy^2).
    const long long h = ry == 0 ? rx : FloorSqrt(rx2 * (ry2 - dy * dy) / ry2);
    const long long x0 = std::max(cx - h, 0LL);
    const long long x1 = std::min(cx + h, static_cast<long long>(g.screen.Width) - 1);
    if (x0 > x1) continue;
    if (span.Whole) {
      FillSpan(g, y, x0, x1);
      continue;
    }
    // The row's pixels in the span: those after the start and before the end, or for a
    // span of more than half a turn those after the start or before the end.
    const double v = static_cast<double>(-dy) * ax;
    long long startLo, startHi, endLo, endHi;
    TrueRun(
        x0, x1, [&](long long x) { return AfterStart(span, static_cast<double>(x - cx) * ay, v); },
        startLo, startHi);
    TrueRun(
        x0, x1, [&](long long x) { return BeforeEnd(span, static_cast<double>(x - cx) * ay, v); },
        endLo, endHi);
    if (span.Wide) {
      if (startLo <= startHi) FillSpan(g, y, startLo, startHi);
      if (endLo <= endHi) FillSpan(g, y, endLo, endHi);
    } else {
      const long long lo = std::max(startLo, endLo), hi = std::min(startHi, endHi);
      if (lo <= hi) FillSpan(g, y, lo, hi);
    }
  }
}

// The end of a radius at the given angle: (cx + round(rx cos a), cy - round(ry sin a)).
void RadiusEnd(long long cx, long long cy, long long rx, long long ry, int angle, int& x, int& y) {
  double c, s;
  Direction(angle, c, s);
  x = static_cast<int>(cx + std::lround(static_cast<double>(rx) * c));
  y = static_cast<int>(cy - std::lround(static_cast<double>(ry) * s));
}

void FilledSlice(GraphState& g, int cx, int cy, int start, int end, long long rx, long long ry) {
  const AngleSpan span = MakeSpan(start, end);
  FillArea(g, cx, cy, rx, ry, span);
  DrawOutline(g, cx, cy, rx, ry, span);
  if (span.Whole) return;
  int x, y;
  RadiusEnd(cx, cy, rx, ry, start, x, y);
  Line(g, cx, cy, x, y);
  RadiusEnd(cx, cy, rx, ry, end, x, y);
  Line(g, cx, cy, x, y);
}

}  // namespace

void Ellipse(GraphState& g, int cx, int cy, int start, int end, int rx, int ry) {
  DrawOutline(g, cx, cy, Radius(rx), Radius(ry), MakeSpan(start, end));
}

void FillEllipse(GraphState& g, int cx, int cy, int rx, int ry) {
  const AngleSpan whole = MakeSpan(0, 360);
  FillArea(g, cx, cy, Radius(rx), Radius(ry), whole);
  DrawOutline(g, cx, cy, Radius(rx), Radius(ry), whole);
}

void Sector(GraphState& g, int cx, int cy, int start, int end, int rx, int ry) {
  FilledSlice(g, cx, cy, start, end, Radius(rx), Radius(ry));
}

void PieSlice(GraphState& g, int cx, int cy, int start, int end, int radius) {
  const long long r = Radius(radius);
  const long long ry = (r * g.AspectX + g.AspectY / 2) / std::max<long long>(g.AspectY, 1);
  FilledSlice(g, cx, cy, start, end, r, std::min(ry, MaxRadius));
}
