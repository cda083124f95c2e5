// The vector records: line (5), polyline (6), rectangle (7), polygon (8) and ellipse (9).
// Each reads exactly its layout's fields and draws at once through the kit with the
// attributes in force; screen coordinates go to the kit as 16-bit values.
#include "wpg/handlers.h"
#include "wpg/pass.h"

namespace {

int16_t ScreenX(const PictureFrame& frame) {
  return static_cast<int16_t>(frame.PointX);
}
int16_t ScreenY(const PictureFrame& frame) {
  return static_cast<int16_t>(frame.PointY);
}

// A width and height, or two radii: two words scaled like a point, without the origin.
void ReadSize(Pass& pass, uint16_t& w, uint16_t& h) {
  uint16_t x = ReadWord(pass.reader);
  uint16_t y = ReadWord(pass.reader);
  MapPoint(pass.frame, x, y, w, h);
}

constexpr uint16_t FullCircle = 360;
constexpr uint16_t PieSliceFlag = 1;
constexpr uint16_t SectorFlag = 2;

}  // namespace

void DrawLine(Pass& pass) {
  ReadPoint(pass);
  MoveTo(pass.graph, ScreenX(pass.frame), ScreenY(pass.frame));
  ReadPoint(pass);
  LineTo(pass.graph, ScreenX(pass.frame), ScreenY(pass.frame));
}

void DrawPolyline(Pass& pass) {
  uint16_t n = ReadWord(pass.reader);
  // A count of 0 holds no point: nothing is drawn and the current position stays.
  if (n == 0) return;
  ReadPoint(pass);
  MoveTo(pass.graph, ScreenX(pass.frame), ScreenY(pass.frame));
  for (uint16_t i = 1; i < n; ++i) {
    ReadPoint(pass);
    LineTo(pass.graph, ScreenX(pass.frame), ScreenY(pass.frame));
  }
}

void DrawRectangle(Pass& pass) {
  ReadPoint(pass);
  int16_t x = ScreenX(pass.frame);
  int16_t y = ScreenY(pass.frame);
  uint16_t pw = 0, ph = 0;
  ReadSize(pass, pw, ph);
  // The corner stored is the lower left; the rectangle extends right and upwards.
  int16_t x2 = static_cast<int16_t>(x + pw);
  int16_t y2 = static_cast<int16_t>(y - ph);
  Bar(pass.graph, x, y, x2, y2);
  Rectangle(pass.graph, x, y, x2, y2);
}

void DrawPolygon(Pass& pass) {
  // Deliberately left in force after the polygon: later outlines and lines are solid,
  // thin and in colour 0 until a line attributes or text record sets them again.
  SetLineStyle(pass.graph, SolidLn, 0, NormWidth);
  SetColor(pass.graph, 0);
  uint16_t n = ReadWord(pass.reader);
  GraphPoint* vertices = pass.store.PolygonVertices;
  for (uint32_t i = 0; i < n; ++i) {
    ReadPoint(pass);
    vertices[i] = {ScreenX(pass.frame), ScreenY(pass.frame)};
  }
  if (n == 0) return;
  // Closed explicitly: the count word's largest value plus this copy fills the store.
  vertices[n] = vertices[0];
  uint32_t count = static_cast<uint32_t>(n) + 1;
  FillPoly(pass.graph, count, vertices);
  DrawPoly(pass.graph, count, vertices);
}

void DrawEllipse(Pass& pass) {
  ReadPoint(pass);
  int16_t cx = ScreenX(pass.frame);
  int16_t cy = ScreenY(pass.frame);
  uint16_t rx = 0, ry = 0;
  ReadSize(pass, rx, ry);
  ReadWord(pass.reader);  // the rotation angle is not used
  uint16_t start = ReadWord(pass.reader);
  uint16_t end = ReadWord(pass.reader);
  uint16_t flags = ReadWord(pass.reader);
  // Only exactly 0 to 360 is the whole ellipse; angles go to the kit unreduced.
  if (start == 0 && end == FullCircle) {
    FillEllipse(pass.graph, cx, cy, rx, ry);
    return;
  }
  // The pie slice is circular: the kit derives its vertical radius from the aspect ratio.
  if (flags & PieSliceFlag) PieSlice(pass.graph, cx, cy, start, end, rx);
  if (flags & SectorFlag) Sector(pass.graph, cx, cy, start, end, rx, ry);
  if ((flags & (PieSliceFlag | SectorFlag)) == 0) Ellipse(pass.graph, cx, cy, start, end, rx, ry);
}
