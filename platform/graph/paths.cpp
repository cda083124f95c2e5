// Paths in floating point: the even-odd filler and the arc and curve builders. The filler
// works row by row over an active edge list, as FillPoly does, but with crossings at the
// exact row centre, so a path keeps its sub-pixel shape; a brush's clear bits are skipped.
#include "platform/graph/paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Edge = PathStore::Edge;

bool Finite(const PathPoint& p) {
  return std::isfinite(p.X) && std::isfinite(p.Y);
}

// Pixels x0..x1 of a row (both on the screen) in the brush's row bits.
void PutBrushRun(uint8_t* row, long long x0, long long x1, uint8_t bits, uint8_t colour) {
  if (bits == 0xFF) {
    std::memset(row + x0, colour, static_cast<size_t>(x1 - x0 + 1));
    return;
  }
  auto set = [&](long long x) { return (bits >> (7 - (x & 7))) & 1; };
  long long x = x0;
  for (; x <= x1 && (x & 7) != 0; ++x)
    if (set(x)) row[x] = colour;
  // Whole groups of eight pixels from a multiple of 8, as one word blended with the row's
  // bits spread to byte masks.
  uint8_t masks[8], colours[8];
  for (int k = 0; k < 8; ++k) masks[k] = set(k) ? 0xFF : 0, colours[k] = colour;
  uint64_t mask = 0, ink = 0;
  std::memcpy(&mask, masks, sizeof mask);
  std::memcpy(&ink, colours, sizeof ink);
  for (; x + 7 <= x1; x += 8) {
    uint64_t w;
    std::memcpy(&w, row + x, sizeof w);
    w = (w & ~mask) | (ink & mask);
    std::memcpy(row + x, &w, sizeof w);
  }
  for (; x <= x1; ++x)
    if (set(x)) row[x] = colour;
}

// The sloped edges of the path that cross the centre of a screen row, sorted by their
// first such row. Edges along a row cross none: their pixels belong to the rows' spans.
uint32_t GatherEdges(const GraphState& g, PathStore& store, const PathPoint* points,
                     uint32_t count) {
  const double lastRow = g.screen.Height - 1;
  uint32_t edges = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const PathPoint& p = points[i];
    const PathPoint& q = points[i + 1 == count ? 0 : i + 1];
    if (!Finite(p) || !Finite(q) || p.Y == q.Y) continue;
    const PathPoint& lo = p.Y < q.Y ? p : q;
    const PathPoint& hi = p.Y < q.Y ? q : p;
    // Rows j with lo.Y <= j < hi.Y, so a vertex between two edges counts once.
    const double top = std::max(std::ceil(lo.Y), 0.0);
    const double bottom = std::min(std::ceil(hi.Y) - 1, lastRow);
    if (top > bottom) continue;
    Edge& e = store.Edges[edges++];
    e.X = lo.X;
    e.Y = lo.Y;
    e.Slope = (hi.X - lo.X) / (hi.Y - lo.Y);
    e.Top = static_cast<int32_t>(top);
    e.Bottom = static_cast<int32_t>(bottom);
  }
  std::sort(store.Edges, store.Edges + edges,
            [](const Edge& a, const Edge& b) { return a.Top < b.Top; });
  return edges;
}

// Pixel i of a row lies inside when an odd number of crossings lie at or before it.
void FillRow(GraphState& g, const double* crossings, uint32_t n, long long y, const Brush& brush) {
  const double lastX = g.screen.Width - 1;
  uint8_t* row = g.screen.Pixels + y * g.screen.Width;
  const uint8_t bits = brush.Rows[y & 7];
  if (bits == 0) return;
  for (uint32_t k = 0; k + 1 < n; k += 2) {
    const double x0 = std::max(std::ceil(crossings[k]), 0.0);
    const double x1 = std::min(std::ceil(crossings[k + 1]) - 1, lastX);
    if (x0 <= x1)
      PutBrushRun(row, static_cast<long long>(x0), static_cast<long long>(x1), bits, brush.Colour);
  }
}

// Largest number of pieces one arc is cut into.
constexpr double MaxArcPieces = 16384;
constexpr double Tolerance = 0.25;  // pixels a flattened piece may stray from the curve

}  // namespace

void FillPath(GraphState& g, PathStore& store, const PathPoint* points, uint32_t count,
              const Brush& brush) {
  if (count < 2 || count > MaxPathPoints) return;
  const uint32_t edges = GatherEdges(g, store, points, count);
  uint32_t next = 0, active = 0;
  for (long long y = edges ? store.Edges[0].Top : 0; next < edges || active > 0; ++y) {
    if (active == 0) y = std::max<long long>(y, store.Edges[next].Top);
    while (next < edges && store.Edges[next].Top <= y) store.Active[active++] = next++;
    uint32_t n = 0, kept = 0;
    for (uint32_t k = 0; k < active; ++k) {
      const Edge& e = store.Edges[store.Active[k]];
      store.Crossings[n++] = e.X + (static_cast<double>(y) - e.Y) * e.Slope;
      if (y < e.Bottom) store.Active[kept++] = store.Active[k];
    }
    active = kept;
    std::sort(store.Crossings, store.Crossings + n);
    FillRow(g, store.Crossings, n, y, brush);
  }
}

uint32_t AddArc(PathPoint* path, uint32_t n, uint32_t room, double cx, double cy, double rx,
                double ry, double rotation, double start, double end) {
  const double r = std::max(std::fabs(rx), std::fabs(ry));
  const double span = end - start;
  // Each piece's chord strays r (1 - cos(step / 2)) from the curve: a quarter pixel at most.
  double pieces = 1;
  if (r > Tolerance && std::isfinite(r)) {
    const double step = 2 * std::acos(1 - Tolerance / r);
    pieces = std::ceil(std::fabs(span) * M_PI / 180 / step);
  }
  pieces = std::clamp(pieces, 1.0, MaxArcPieces);
  const double turn = rotation * M_PI / 180;
  const double cr = std::cos(turn), sr = std::sin(turn);
  const int count = static_cast<int>(pieces);
  for (int i = 0; i <= count && n < room; ++i) {
    const double t = (start + span * i / count) * M_PI / 180;
    const double u = rx * std::cos(t), v = ry * std::sin(t);  // y up
    path[n++] = {cx + u * cr - v * sr, cy - (u * sr + v * cr)};
  }
  return n;
}

uint32_t AddCubic(PathPoint* path, uint32_t n, uint32_t room, PathPoint p0, PathPoint p1,
                  PathPoint p2, PathPoint p3) {
  // Wang's bound: n pieces keep a cubic within 3/4 M / n^2 of its chords, where M is the
  // largest second difference of the control points.
  const double ax = p0.X - 2 * p1.X + p2.X, ay = p0.Y - 2 * p1.Y + p2.Y;
  const double bx = p1.X - 2 * p2.X + p3.X, by = p1.Y - 2 * p2.Y + p3.Y;
  const double m = std::max(std::hypot(ax, ay), std::hypot(bx, by));
  double pieces = std::ceil(std::sqrt(0.75 * m / Tolerance));
  if (!(pieces >= 1)) pieces = 1;  // also when m is not finite
  const int count = static_cast<int>(std::min<double>(pieces, MaxCurvePieces));
  for (int i = 1; i <= count && n < room; ++i) {
    const double t = static_cast<double>(i) / count, s = 1 - t;
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    path[n++] = {a * p0.X + b * p1.X + c * p2.X + d * p3.X,
                 a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y};
  }
  return n;
}
