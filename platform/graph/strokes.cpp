// Strokes of floating-point paths: the thin line, one pixel per step of its longer axis at
// the rounded crossing, and the round pen, which covers every pixel whose centre lies
// within half the width of the piece drawn (so its ends and joins are round). Dashes follow
// the length along the path. Each piece is cut to the screen before it is walked, so a
// piece far off the screen costs nothing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graph/paths.h"

namespace {

// A pen with an even width cannot centre on a pixel: its disc is moved this far towards
// the lower right, so a width of 2 on a row covers that row and the next (never three).
constexpr double PenBias = 1.0 / 1024;

// The same point bit for bit, so that a piece to it is drawn exactly as the last one.
bool Same(const PathPoint& a, const PathPoint& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Finite(const PathPoint& p) {
  return std::isfinite(p.X) && std::isfinite(p.Y);
}

void Plot(Screen& s, long long x, long long y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= s.Width || y >= s.Height) return;
  s.Pixels[y * s.Width + x] = colour;
}

bool PatternBit(uint16_t pattern, double length, int width) {
  const double k = std::floor(length / width);
  const int bit = static_cast<int>(std::fmod(k, 16.0));
  return (pattern >> (15 - bit)) & 1;
}

// The part t0..t1 (0 <= t0 <= t1 <= 1) of the segment a + t (b - a) inside the box
// [lo, hiX] x [lo, hiY]; false when none is.
bool ClipSegment(PathPoint a, PathPoint b, double lo, double hiX, double hiY, double& t0,
                 double& t1) {
  t0 = 0;
  t1 = 1;
  const double d[2] = {b.X - a.X, b.Y - a.Y};
  const double p[2] = {a.X, a.Y};
  const double hi[2] = {hiX, hiY};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0) {
      if (p[k] < lo || p[k] > hi[k]) return false;
      continue;
    }
    double ta = (lo - p[k]) / d[k], tb = (hi[k] - p[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  return t0 <= t1;
}

// The thin line from a to b: for each whole step m of the longer axis between the rounded
// ends, the pixel at the rounded crossing of the other axis.
void ThinSegment(Screen& s, PathPoint a, PathPoint b, const Pen& pen, double phase) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const double a0 = xMajor ? a.X : a.Y, b0 = xMajor ? a.Y : a.X;
  const double da = xMajor ? dx : dy, db = xMajor ? dy : dx;
  const double length = std::hypot(dx, dy);
  const bool solid = pen.Pattern == 0xFFFF;
  if (da == 0) {  // a single point
    if (solid || PatternBit(pen.Pattern, phase, 1))
      Plot(s, std::lround(a.X), std::lround(a.Y), pen.Colour);
    return;
  }
  double t0, t1;
  if (!ClipSegment(a, b, -1, s.Width, s.Height, t0, t1)) return;
  const double first = std::round(a0), last = std::round(a0 + da);
  double m0 = std::round(a0 + t0 * da), m1 = std::round(a0 + t1 * da);
  if (m0 > m1) std::swap(m0, m1);
  m0 = std::max(m0, std::min(first, last));
  m1 = std::min(m1, std::max(first, last));
  const double perStep = length / std::fabs(da);
  for (double m = m0; m <= m1; ++m) {
    const double t = (m - a0) / da;
    if (!solid && !PatternBit(pen.Pattern, phase + std::fabs(m - a0) * perStep, 1)) continue;
    const long long minor = std::llround(b0 + t * db);
    const long long major = static_cast<long long>(m);
    if (xMajor)
      Plot(s, major, minor, pen.Colour);
    else
      Plot(s, minor, major, pen.Colour);
  }
}

// The interval of x where lo <= k x + c <= hi, intersected into [left, right].
// Inlined: called on every row of a wide piece, it is most of the pen's cost.
[[gnu::always_inline]] inline void Limit(double k, double c, double lo, double hi, double& left,
                                         double& right) {
  if (k == 0) {
    if (c < lo || c > hi) left = right + 1;
    return;
  }
  double xa = (lo - c) / k, xb = (hi - c) / k;
  if (xa > xb) std::swap(xa, xb);
  left = std::max(left, xa);
  right = std::min(right, xb);
}

// Rows top..bottom of the pending spans, those not yet in use made empty.
void UseRows(RowSpans& sp, int32_t top, int32_t bottom) {
  auto clear = [&](int32_t from, int32_t to) {
    for (int32_t y = from; y <= to; ++y) sp.Left[y] = 0, sp.Right[y] = -1;
  };
  if (sp.First > sp.Last) {
    clear(top, bottom);
    sp.First = top, sp.Last = bottom;
    return;
  }
  if (top < sp.First) clear(top, sp.First - 1), sp.First = top;
  if (bottom > sp.Last) clear(sp.Last + 1, bottom), sp.Last = bottom;
}

void FillSpan(Screen& s, int32_t y, int32_t x0, int32_t x1, uint8_t colour) {
  uint8_t* row = s.Pixels + static_cast<long long>(y) * s.Width;
  std::fill(row + x0, row + x1 + 1, colour);
}

// Adds pixels x0..x1 of row y to its pending span; a span they do not touch is filled.
void AddSpan(Screen& s, RowSpans& sp, int32_t y, int32_t x0, int32_t x1, uint8_t colour) {
  int32_t& left = sp.Left[y];
  int32_t& right = sp.Right[y];
  if (right >= left && x0 <= right + 1 && x1 >= left - 1) {
    left = std::min(left, x0);
    right = std::max(right, x1);
    return;
  }
  if (right >= left) FillSpan(s, y, left, right, colour);
  left = x0, right = x1;
}

// Fills every pending span and leaves none.
void FlushSpans(Screen& s, RowSpans& sp, uint8_t colour) {
  for (int32_t y = sp.First; y <= sp.Last; ++y)
    if (sp.Right[y] >= sp.Left[y]) FillSpan(s, y, sp.Left[y], sp.Right[y], colour);
  sp.First = 0, sp.Last = -1;
}

// Widens [left, right] by the disc of radius r at c on row y.
[[gnu::always_inline]] inline void AddDisc(PathPoint c, double r, double y, double& left,
                                           double& right) {
  const double dy = y - c.Y;
  if (std::fabs(dy) > r) return;
  const double h = std::sqrt(r * r - dy * dy);
  left = std::min(left, c.X - h);
  right = std::max(right, c.X + h);
}

// The pixels within r of the piece p..q: on each row the piece's discs and the band
// between them, which together make one interval since the shape is convex. A row whose
// pending span already holds every pixel the piece could reach on any row is passed over.
void Capsule(Screen& s, RowSpans& sp, PathPoint p, PathPoint q, double r, uint8_t colour) {
  p.X += PenBias, p.Y += PenBias, q.X += PenBias, q.Y += PenBias;
  const double top = std::max(std::ceil(std::min(p.Y, q.Y) - r), 0.0);
  const double bottom = std::min(std::floor(std::max(p.Y, q.Y) + r), s.Height - 1.0);
  if (top > bottom) return;
  UseRows(sp, static_cast<int32_t>(top), static_cast<int32_t>(bottom));
  // Every interval below lies in minX - r .. maxX + r; the slack is far above the rounding
  // of the arithmetic that finds them.
  const double slack = 1.0 / 4096 + (std::fabs(p.X) + std::fabs(q.X) + r) * 1e-9;
  const double reachLeft = std::max(std::ceil(std::min(p.X, q.X) - r - slack), 0.0);
  const double reachRight = std::min(std::floor(std::max(p.X, q.X) + r + slack), s.Width - 1.0);
  const double dx = q.X - p.X, dy = q.Y - p.Y;
  const double length = std::hypot(dx, dy);
  const double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 0;
  for (double y = top; y <= bottom; ++y) {
    const int32_t row = static_cast<int32_t>(y);
    if (sp.Left[row] <= reachLeft && reachRight <= sp.Right[row]) continue;
    double left = HUGE_VAL, right = -HUGE_VAL;
    AddDisc(p, r, y, left, right);
    AddDisc(q, r, y, left, right);
    if (length > 0) {
      double bl = -HUGE_VAL, br = HUGE_VAL;
      // Along the piece: 0 <= (x - p.X) ux + (y - p.Y) uy <= length.
      Limit(ux, (y - p.Y) * uy - p.X * ux, 0, length, bl, br);
      // Across it: |(y - p.Y) ux - (x - p.X) uy| <= r.
      Limit(-uy, (y - p.Y) * ux + p.X * uy, -r, r, bl, br);
      if (bl <= br) {
        left = std::min(left, bl);
        right = std::max(right, br);
      }
    }
    const double x0 = std::max(std::ceil(left), 0.0);
    const double x1 = std::min(std::floor(right), s.Width - 1.0);
    if (x0 > x1) continue;
    AddSpan(s, sp, row, static_cast<int32_t>(x0), static_cast<int32_t>(x1), colour);
  }
}

// True when the pen covers the whole screen along the piece p..q: its four corners lie
// within r of the piece, and so does every pixel between them, the shape being convex.
bool CoversScreen(const Screen& s, PathPoint p, PathPoint q, double r) {
  const double dx = q.X - p.X, dy = q.Y - p.Y;
  const double length2 = dx * dx + dy * dy;
  const double corners[4][2] = {
      {0, 0}, {s.Width - 1.0, 0}, {0, s.Height - 1.0}, {s.Width - 1.0, s.Height - 1.0}};
  for (const auto& c : corners) {
    double t = length2 > 0 ? ((c[0] - p.X) * dx + (c[1] - p.Y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.X + t * dx - c[0], ey = p.Y + t * dy - c[1];
    if (ex * ex + ey * ey > r * r) return false;
  }
  return true;
}

// One dash of the round pen. True when it has covered the whole screen, which leaves the
// rest of the path nothing to draw.
bool Dash(Screen& s, RowSpans& sp, PathPoint p, PathPoint q, double r, uint8_t colour) {
  if (CoversScreen(s, p, q, r)) {
    std::fill(s.Pixels, s.Pixels + static_cast<size_t>(s.Width) * s.Height, colour);
    return true;
  }
  Capsule(s, sp, p, q, r, colour);
  return false;
}

// The round pen along a to b: the dashes whose bits are set, each its own capsule. True
// when the screen is covered.
bool WideSegment(Screen& s, RowSpans& sp, PathPoint a, PathPoint b, const Pen& pen, double phase) {
  const double r = pen.Width / 2.0;
  const double length = std::hypot(b.X - a.X, b.Y - a.Y);
  double t0, t1;
  if (!ClipSegment(a, b, -r - 1, s.Width + r, s.Height + r, t0, t1)) return false;
  auto at = [&](double d) {
    const double t = length > 0 ? d / length : 0;
    return PathPoint{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
  };
  const double from = t0 * length, to = t1 * length;
  if (pen.Pattern == 0xFFFF) return Dash(s, sp, at(from), at(to), r, pen.Colour);
  // Dash cells of Width pixels from the pattern's start, the first one cut at from.
  const double w = pen.Width;
  for (double d = from; d <= to;) {
    const double cell = std::floor((phase + d) / w);
    const double cellEnd = std::min((cell + 1) * w - phase, to);
    if (PatternBit(pen.Pattern, phase + d, pen.Width) &&
        Dash(s, sp, at(d), at(cellEnd), r, pen.Colour))
      return true;
    if (cellEnd <= d) break;
    d = cellEnd;
    if (d >= to) break;
  }
  return false;
}

// False when the screen is covered and the path need not go on.
bool Segment(Screen& s, RowSpans& sp, PathPoint a, PathPoint b, const Pen& pen, PenPhase& phase) {
  if (!Finite(a) || !Finite(b)) return true;
  bool more = true;
  if (pen.Width <= 1)
    ThinSegment(s, a, b, pen, phase.Length);
  else
    more = !WideSegment(s, sp, a, b, pen, phase.Length);
  phase.Length += std::hypot(b.X - a.X, b.Y - a.Y);
  return more;
}

}  // namespace

void StrokePath(GraphState& g, PathStore& store, const PathPoint* points, uint32_t count,
                bool closed, const Pen& pen, PenPhase& phase) {
  if (count == 0 || pen.Pattern == 0) return;
  Screen& s = g.screen;
  RowSpans& sp = store.Spans;
  sp.First = 0, sp.Last = -1;
  if (count == 1) {
    Segment(s, sp, points[0], points[0], pen, phase);
  } else {
    bool more = true;
    for (uint32_t i = 1; i < count && more; ++i) {
      // A point repeated a third time makes the piece just drawn again, at the same phase
      // (a piece of no length adds none): the same pixels, so it is not drawn twice. Runs
      // of one point, as a record's missing data gives, would otherwise cost a whole pen
      // each.
      if (i >= 2 && Same(points[i], points[i - 1]) && Same(points[i - 1], points[i - 2])) continue;
      more = Segment(s, sp, points[i - 1], points[i], pen, phase);
    }
    if (more && closed) Segment(s, sp, points[count - 1], points[0], pen, phase);
  }
  FlushSpans(s, sp, pen.Colour);
}
