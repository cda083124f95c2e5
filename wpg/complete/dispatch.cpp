// The routing table of complete rendering: a handler for every record type that draws or
// sets something; every other type (markers, PostScript, figure and chart starts, output
// attributes, PlanPerfect data, the reserved types) is passed over by its length, and the
// records inside a figure or chart are drawn as ordinary records.
#include <array>

#include "wpg/complete/complete.h"
#include "wpg/complete/text.h"

namespace {

using Handler = void (*)(CompletePass&);

void PassOver(CompletePass&) {}  // the loop skips what is left of the record

constexpr std::array<Handler, 256> MakeRoutes() {
  std::array<Handler, 256> t{};
  for (Handler& h : t) h = PassOver;
  t[1] = CompleteFill;
  t[2] = CompleteLine;
  t[5] = CompleteSegment;
  t[6] = CompletePolyline;
  t[7] = CompleteRectangle;
  t[8] = CompletePolygon;
  t[9] = CompleteEllipse;
  t[11] = CompleteBitmap;
  t[12] = CompleteText;
  t[13] = CompleteTextStyle;
  t[14] = CompleteColourMap;
  t[19] = CompleteCurve;
  t[20] = CompletePlacedBitmap;
  t[25] = CompleteBackground;
  return t;
}

constexpr std::array<Handler, 256> Routes = MakeRoutes();

}  // namespace

void DispatchComplete(CompletePass& cp, uint8_t type) {
  Routes[type](cp);
}
