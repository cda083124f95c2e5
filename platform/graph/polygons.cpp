// Polygons: DrawPoly's open outline and FillPoly's even-odd fill. The fill works row by
// row; the crossings of a row are kept in GraphState::EdgeX, so no count up to
// MaxPolyPoints needs more than that fixed storage.
#include <algorithm>

#include "platform/graph/graph.h"
#include "platform/graph/raster.h"

namespace {

// Floor division for a positive divisor.
long long FloorDiv(long long num, long long den) {
  const long long q = num / den;
  return q * den > num ? q - 1 : q;
}

// Fills row y of the polygon: every pixel strictly inside by the even-odd rule, and every
// pixel lying exactly on an edge. Edge i runs from point i to point i + 1, the last one
// back to point 0.
void FillPolyRow(GraphState& g, uint32_t count, const GraphPoint* points, long long y) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const GraphPoint& p = points[i];
    const GraphPoint& q = points[i + 1 == count ? 0 : i + 1];
    if (p.Y == q.Y) {
      if (p.Y == y) FillSpan(g, y, std::min(p.X, q.X), std::max(p.X, q.X));
      continue;
    }
    const GraphPoint& lo = p.Y < q.Y ? p : q;
    const GraphPoint& hi = p.Y < q.Y ? q : p;
    if (y < lo.Y || y > hi.Y) continue;
    // The edge meets the row at x = lo.X + num / den, exactly.
    const long long num = (y - lo.Y) * static_cast<long long>(hi.X - lo.X);
    const long long den = hi.Y - lo.Y;
    const long long q0 = FloorDiv(num, den);
    const long long x = lo.X + q0;
    const bool exact = q0 * den == num;
    if (exact) FillSpan(g, y, x, x);
    // Crossings count for lo.Y <= y < hi.Y, so a vertex between two edges counts once.
    // They are kept doubled: 2x for one on a pixel, 2x + 1 for one between x and x + 1,
    // which orders them as exactly as the pixels need.
    if (y < hi.Y) g.EdgeX[n++] = static_cast<int32_t>(2 * x + (exact ? 0 : 1));
  }
  std::sort(g.EdgeX, g.EdgeX + n);
  for (uint32_t k = 0; k + 1 < n; k += 2) {
    FillSpan(g, y, FloorDiv(g.EdgeX[k] + 1, 2), FloorDiv(g.EdgeX[k + 1], 2));
  }
}

}  // namespace

void DrawPoly(GraphState& g, uint32_t count, const GraphPoint* points) {
  for (uint32_t i = 1; i < count; ++i) {
    Line(g, points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
  }
}

void FillPoly(GraphState& g, uint32_t count, const GraphPoint* points) {
  if (count > MaxPolyPoints) {
    g.Result = GrError;
    return;
  }
  if (count == 0) return;
  int top = points[0].Y, bottom = points[0].Y;
  for (uint32_t i = 1; i < count; ++i) {
    top = std::min<int>(top, points[i].Y);
    bottom = std::max<int>(bottom, points[i].Y);
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, g.screen.Height - 1);
  for (int y = top; y <= bottom; ++y) FillPolyRow(g, count, points, y);
  DrawPoly(g, count, points);
}
