// Polygons: DrawPoly's open outline and FillPoly's even-odd fill. The fill works row by
// row over an active edge list: each sloped edge is set up once with its crossing as a
// whole part and an exact remainder, which every row advances by addition alone. The
// edges, the active list and a row's crossings are kept in GraphState, so no count up to
// MaxPolyPoints needs more than that fixed storage.
#include <algorithm>

#include "platform/graph/graph.h"
#include "platform/graph/raster.h"

namespace {

using PolyEdge = GraphState::PolyEdge;

// Floor division for a positive divisor.
long long FloorDiv(long long num, long long den) {
  const long long q = num / den;
  return q * den > num ? q - 1 : q;
}

// Puts the edge on row y (Top <= y <= Bottom): its crossing x = lo.X + (y - Top) * dx / Rows,
// kept as X + Rest / Rows with 0 <= Rest < Rows.
void StartEdge(PolyEdge& e, int loX, int dx, long long y) {
  const long long num = (y - e.Top) * static_cast<long long>(dx);
  const long long q = FloorDiv(num, e.Rows);
  e.X = static_cast<int32_t>(loX + q);
  e.Rest = static_cast<int32_t>(num - q * e.Rows);
}

// Gathers the sloped edges that meet rows top to bottom, sorted by their top row, and fills
// the horizontal ones, whose pixels all lie on an edge. Returns the number gathered.
uint32_t GatherEdges(GraphState& g, uint32_t count, const GraphPoint* points, int top, int bottom) {
  uint32_t edges = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const GraphPoint& p = points[i];
    const GraphPoint& q = points[i + 1 == count ? 0 : i + 1];
    const GraphPoint& lo = p.Y < q.Y ? p : q;
    const GraphPoint& hi = p.Y < q.Y ? q : p;
    if (lo.Y == hi.Y) {
      if (lo.Y >= top && lo.Y <= bottom) FillSpan(g, lo.Y, std::min(p.X, q.X), std::max(p.X, q.X));
      continue;
    }
    if (hi.Y < top || lo.Y > bottom) continue;
    PolyEdge& e = g.Edges[edges++];
    e.Top = lo.Y;
    e.Bottom = hi.Y;
    e.Rows = hi.Y - lo.Y;
    const int dx = hi.X - lo.X;
    e.StepX = static_cast<int32_t>(FloorDiv(dx, e.Rows));
    e.StepRest = dx - e.StepX * e.Rows;
    StartEdge(e, lo.X, dx, std::max<int>(lo.Y, top));
  }
  std::sort(g.Edges, g.Edges + edges,
            [](const PolyEdge& a, const PolyEdge& b) { return a.Top < b.Top; });
  return edges;
}

// Fills the rows top to bottom: edges join the active list at their top row (or at the top
// row filled) and leave it after their bottom row. On each row an edge that goes on below
// adds its crossing, which counts for Top <= y < Bottom so that a vertex between two edges
// counts once; an edge ending on the row adds only its end pixel. Crossings are kept
// doubled: 2x for one on a pixel, 2x + 1 for one between x and x + 1, which orders them as
// exactly as the pixels need. Between each odd-numbered crossing and the next lie the
// pixels strictly inside; a crossing on a pixel is an end of such a span, so every pixel
// on a sloped edge is filled too.
void FillPolyRows(GraphState& g, uint32_t edges, int top, int bottom) {
  const int width = g.screen.Width;
  uint32_t next = 0, active = 0;
  for (long long y = top; y <= bottom; ++y) {
    if (active == 0) {
      if (next == edges) break;
      y = std::max<long long>(y, g.Edges[next].Top);  // no edge meets the rows between
    }
    while (next < edges && g.Edges[next].Top <= y) g.ActiveEdges[active++] = next++;
    uint8_t* row = g.screen.Pixels + y * width;
    uint8_t colours[16];
    const bool flat = FillRowColours(g, y, colours);
    uint32_t n = 0, kept = 0;
    for (uint32_t k = 0; k < active; ++k) {
      PolyEdge& e = g.Edges[g.ActiveEdges[k]];
      if (y == e.Bottom) {
        if (e.X >= 0 && e.X < width) row[e.X] = colours[e.X & 7];
        continue;
      }
      g.EdgeX[n++] = 2 * e.X + (e.Rest != 0 ? 1 : 0);
      e.X += e.StepX;
      e.Rest += e.StepRest;
      if (e.Rest >= e.Rows) {
        e.Rest -= e.Rows;
        ++e.X;
      }
      g.ActiveEdges[kept++] = g.ActiveEdges[k];
    }
    active = kept;
    std::sort(g.EdgeX, g.EdgeX + n);
    for (uint32_t k = 0; k + 1 < n; k += 2) {
      const long long x0 = std::max((g.EdgeX[k] + 1) >> 1, 0);
      const long long x1 = std::min(g.EdgeX[k + 1] >> 1, width - 1);
      if (x0 <= x1) PutFillRun(row, x0, x1, colours, flat);
    }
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
  if (top <= bottom) FillPolyRows(g, GatherEdges(g, count, points, top, bottom), top, bottom);
  DrawPoly(g, count, points);
}
