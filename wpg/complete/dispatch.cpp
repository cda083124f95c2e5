// The routing table of complete rendering: a handler for every record type that draws or
// sets something; every other type (markers, PostScript, figure and chart starts, output
// attributes, PlanPerfect data, the reserved types, a later Start record) is passed over
// by its length, and the records inside a figure or chart are drawn as ordinary records.
#include <array>
#include <cstddef>

#include "wpg/complete/complete.h"
#include "wpg/complete/text.h"
#include "wpg/records.h"

namespace {

using Handler = void (*)(CompletePass&);

void PassOver(CompletePass&) {}  // the pass skips what is left of the record

struct Route {
  RecordKind Kind;
  Handler Handle;
};

constexpr Route RouteList[] = {
    {RecordKind::FillAttributes, CompleteFill},    {RecordKind::LineAttributes, CompleteLine},
    {RecordKind::Line, CompleteSegment},           {RecordKind::Polyline, CompletePolyline},
    {RecordKind::Rectangle, CompleteRectangle},    {RecordKind::Polygon, CompletePolygon},
    {RecordKind::Ellipse, CompleteEllipse},        {RecordKind::Bitmap, CompleteBitmap},
    {RecordKind::GraphicsText, CompleteText},      {RecordKind::TextAttributes, CompleteTextStyle},
    {RecordKind::ColourMap, CompleteColourMap},    {RecordKind::Curve, CompleteCurve},
    {RecordKind::ExtBitmap, CompletePlacedBitmap}, {RecordKind::FittedText, CompleteFittedText},
    {RecordKind::Background, CompleteBackground},  {RecordKind::FixedText, CompleteFixedText},
};

constexpr size_t TypeBytes = 256;  // one entry for every value of a header's type byte

constexpr std::array<Handler, TypeBytes> MakeRoutes() {
  std::array<Handler, TypeBytes> t{};
  for (Handler& h : t) h = PassOver;
  for (const Route& route : RouteList) t[TypeByte(route.Kind)] = route.Handle;
  return t;
}

constexpr std::array<Handler, TypeBytes> Routes = MakeRoutes();

}  // namespace

void DispatchComplete(CompletePass& cp, uint8_t type) {
  Routes[type](cp);
}
