// Polygons: DrawPoly's open outline and FillPoly's even-odd fill. The fill works row by
// row over an active edge list; the edge order, the active edges and a row's crossings are
// kept in GraphState, so no count up to MaxPolyPoints needs more than that fixed storage.
#include <algorithm>

#include "platform/graph/graph.h"
#include "platform/graph/raster.h"

namespace {

// Floor division for a positive divisor.
long long FloorDiv(long long num, long long den) {
  const long long q = num / den;
  return q * den > num ? q - 1 : q;
}

struct Edge {
  const GraphPoint* Lo;  // the end with the smaller y
  const GraphPoint* Hi;
};

Edge EdgeAt(uint32_t count, const GraphPoint* points, uint32_t i) {
  const GraphPoint* p = &points[i];
  const GraphPoint* q = &points[i + 1 == count ? 0 : i + 1];
  return p->Y < q->Y ? Edge{p, q} : Edge{q, p};
}

// Fills row y from the edges that meet it: every pixel strictly inside by the even-odd
// rule, and every pixel lying exactly on an edge.
void FillPolyRow(GraphState& g, uint32_t count, const GraphPoint* points, uint32_t active,
                 long long y) {
  uint32_t n = 0;
  for (uint32_t k = 0; k < active; ++k) {
    const Edge e = EdgeAt(count, points, g.ActiveEdges[k]);
    // The edge meets the row at x = lo.X + num / den, exactly.
    const long long num = (y - e.Lo->Y) * static_cast<long long>(e.Hi->X - e.Lo->X);
    const long long den = e.Hi->Y - e.Lo->Y;
    const long long q0 = FloorDiv(num, den);
    const long long x = e.Lo->X + q0;
    const bool exact = q0 * den == num;
    if (exact) FillSpan(g, y, x, x);
    // Crossings count for lo.Y <= y < hi.Y, so a vertex between two edges counts once.
    // They are kept doubled: 2x for one on a pixel, 2x + 1 for one between x and x + 1,
    // which orders them as exactly as the pixels need.
    if (y < e.Hi->Y) g.EdgeX[n++] = static_cast<int32_t>(2 * x + (exact ? 0 : 1));
  }
  std::sort(g.EdgeX, g.EdgeX + n);
  for (uint32_t k = 0; k + 1 < n; k += 2) {
    FillSpan(g, y, FloorDiv(g.EdgeX[k] + 1, 2), FloorDiv(g.EdgeX[k + 1], 2));
  }
}

// Fills the rows top to bottom with an active edge list: edges join it at their top row
// (sorted once) and leave it after their bottom row, so each row looks only at the edges
// that meet it. A horizontal edge fills its own pixels once.
void FillPolyRows(GraphState& g, uint32_t count, const GraphPoint* points, int top, int bottom) {
  uint32_t edges = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const Edge e = EdgeAt(count, points, i);
    if (e.Lo->Y == e.Hi->Y) {
      if (e.Lo->Y >= top && e.Lo->Y <= bottom)
        FillSpan(g, e.Lo->Y, std::min(e.Lo->X, e.Hi->X), std::max(e.Lo->X, e.Hi->X));
    } else if (e.Hi->Y >= top && e.Lo->Y <= bottom) {
      g.EdgeOrder[edges++] = i;
    }
  }
  std::sort(g.EdgeOrder, g.EdgeOrder + edges, [&](uint32_t a, uint32_t b) {
    return EdgeAt(count, points, a).Lo->Y < EdgeAt(count, points, b).Lo->Y;
  });
  uint32_t next = 0, active = 0;
  for (int y = top; y <= bottom; ++y) {
    while (next < edges && EdgeAt(count, points, g.EdgeOrder[next]).Lo->Y <= y)
      g.ActiveEdges[active++] = g.EdgeOrder[next++];
    uint32_t kept = 0;
    for (uint32_t k = 0; k < active; ++k) {
      if (EdgeAt(count, points, g.ActiveEdges[k]).Hi->Y >= y)
        g.ActiveEdges[kept++] = g.ActiveEdges[k];
    }
    active = kept;
    if (active == 0 && next == edges) break;
    FillPolyRow(g, count, points, active, y);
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
  if (top <= bottom) FillPolyRows(g, count, points, top, bottom);
  DrawPoly(g, count, points);
}
