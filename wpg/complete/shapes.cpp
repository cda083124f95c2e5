// The vector records of complete rendering: line (5), polyline (6), rectangle (7), polygon
// (8) and ellipse (9), as paths in floating point with the attributes in force. A polygon
// keeps the line attributes of its records; an ellipse turns by its rotation, and a partial
// one strokes its arc and fills its pie slice.
#include <cmath>

#include "wpg/complete/complete.h"

namespace {

constexpr double FullCircle = 360;
constexpr uint16_t ClosedFlags = 3;  // either bit: the outline is closed to the centre

// n points of the record into the path store.
uint32_t ReadPath(CompletePass& cp, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) cp.store.Path[i] = RecordPoint(cp, false);
  return n;
}

}  // namespace

void CompleteSegment(CompletePass& cp) {
  DrawShape(cp, ReadPath(cp, 2), false, false);
}

void CompletePolyline(CompletePass& cp) {
  const uint16_t n = RecordWord(cp);
  DrawShape(cp, ReadPath(cp, n), false, false);
}

void CompletePolygon(CompletePass& cp) {
  const uint16_t n = RecordWord(cp);
  DrawShape(cp, ReadPath(cp, n), true, true);
}

// The corner stored is the lower left; the rectangle extends right and upwards.
void CompleteRectangle(CompletePass& cp) {
  const PathPoint p = RecordPoint(cp, false);
  const PathPoint size = RecordSize(cp);
  PathPoint* path = cp.store.Path;
  path[0] = p;
  path[1] = {p.X + size.X, p.Y};
  path[2] = {p.X + size.X, p.Y - size.Y};
  path[3] = {p.X, p.Y - size.Y};
  DrawShape(cp, 4, true, true);
}

// Start and end are angles of the unturned ellipse, counter-clockwise; an end not beyond
// the start goes on to the next turn, so equal angles, or a span of 360 or more, make the
// whole ellipse.
void CompleteEllipse(CompletePass& cp) {
  const PathPoint c = RecordPoint(cp, false);
  const PathPoint r = RecordSize(cp);
  const double rotation = static_cast<int16_t>(RecordWord(cp));
  const uint16_t start = RecordWord(cp);
  const uint16_t end = RecordWord(cp);
  const uint16_t flags = RecordWord(cp);
  const double s = start % 360;
  double e = end % 360;
  if (e <= s) e += FullCircle;
  const bool whole = end - start >= FullCircle || e - s >= FullCircle;
  PathPoint* path = cp.store.Path;
  if (whole) {
    const uint32_t n = AddArc(path, 0, MaxPathPoints, c.X, c.Y, r.X, r.Y, rotation, 0, FullCircle);
    DrawShape(cp, n, true, true);
    return;
  }
  const uint32_t arc = AddArc(path, 0, MaxPathPoints - 1, c.X, c.Y, r.X, r.Y, rotation, s, e);
  path[arc] = c;
  Brush brush;
  if (CurrentBrush(cp, brush)) FillPath(cp.pass.graph, cp.store.Paths, path, arc + 1, brush);
  Pen pen;
  PenPhase phase;
  if (!CurrentPen(cp, pen)) return;
  if (flags & ClosedFlags)
    StrokePath(cp.pass.graph, cp.store.Paths, path, arc + 1, true, pen, phase);
  else
    StrokePath(cp.pass.graph, cp.store.Paths, path, arc, false, pen, phase);
}
