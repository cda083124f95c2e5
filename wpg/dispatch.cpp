// Record dispatch: a constant table from record type to handler, and the skip by
// RecordLength for every type without one. Nothing moves to the end of a record after its
// handler: the next header is read where the handler stopped.
#include <array>

#include "wpg/handlers.h"
#include "wpg/pass.h"

namespace {

using Handler = void (*)(Pass&);

constexpr uint8_t ExtBitmapPrefix = 10;  // bytes of a type 20 record before its bitmap

void EndPicture(Pass&) {}  // type 16: its data, if any, is never read

void DrawExtBitmap(Pass& pass) {
  SkipBytes(pass.reader, ExtBitmapPrefix);
  DrawBitmap(pass);
}

constexpr std::array<Handler, 256> MakeRoutes() {
  std::array<Handler, 256> t{};
  for (Handler& h : t) h = SkipRecord;
  t[1] = SetFillAttributes;
  t[2] = SetLineAttributes;
  t[5] = DrawLine;
  t[6] = DrawPolyline;
  t[7] = DrawRectangle;
  t[8] = DrawPolygon;
  t[9] = DrawEllipse;
  t[11] = DrawBitmap;
  t[14] = LoadColourMap;
  t[16] = EndPicture;
  t[20] = DrawExtBitmap;
  t[24] = DrawFittedText;
  t[25] = PaintBackground;
  t[26] = DrawFixedText;
  return t;
}

constexpr std::array<Handler, 256> Routes = MakeRoutes();

}  // namespace

void DispatchRecord(Pass& pass, uint8_t type) {
  Routes[type](pass);
}

void SkipRecord(Pass& pass) {
  SkipBytes(pass.reader, pass.reader.RecordLength);
}
