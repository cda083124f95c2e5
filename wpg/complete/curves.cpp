// The curved polyline (type 19): cubic Bézier segments with signed control points, each
// flattened to within a quarter pixel, stroked open with the line attributes and, when the
// fill is not hollow, filled with the path closed back to its start. A point count that is
// not 3s + 1 cannot be segments and is drawn as a polyline.
#include "wpg/complete/complete.h"

namespace {

constexpr uint32_t MaxCurveVertices = 65536;  // later points are dropped; the stroke is drawn

}  // namespace

void CompleteCurve(CompletePass& cp) {
  RecordWord(cp);  // a dword that no reader uses
  RecordWord(cp);
  const uint32_t n = RecordWord(cp);
  PathPoint* path = cp.store.Path;
  if (n == 0) return;
  if ((n - 1) % 3 != 0) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n && kept < MaxCurveVertices; ++i)
      path[kept++] = RecordPoint(cp, true);
    DrawShape(cp, kept, false, false);
    return;
  }
  path[0] = RecordPoint(cp, true);
  uint32_t kept = 1;
  for (uint32_t i = 1; i < n && kept < MaxCurveVertices; i += 3) {
    const PathPoint c1 = RecordPoint(cp, true);
    const PathPoint c2 = RecordPoint(cp, true);
    const PathPoint end = RecordPoint(cp, true);
    kept = AddCubic(path, kept, MaxCurveVertices, path[kept - 1], c1, c2, end);
  }
  DrawShape(cp, kept, true, false);
}
