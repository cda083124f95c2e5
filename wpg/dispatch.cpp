// Record dispatch: a constant table from record type to handler, and the skip by
// RecordLength for every type without one. Nothing moves to the end of a record after its
// handler: the next header is read where the handler stopped.
#include <array>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "wpg/handlers.h"
#include "wpg/pass.h"
#include "wpg/records.h"

namespace {

using Handler = void (*)(Pass&);

constexpr uint8_t ExtBitmapPrefix = 10;  // bytes of an extended bitmap before the bitmap

void EndPicture(Pass&) {}  // the End record: its data, if any, is never read

void DrawExtBitmap(Pass& pass) {
  SkipBytes(pass.reader, ExtBitmapPrefix);
  DrawBitmap(pass);
}

struct Route {
  RecordKind Kind;
  Handler Handle;
};

// Every type byte without a route here, a Start record after the first included, is
// skipped by its length.
constexpr Route RouteList[] = {
    {RecordKind::FillAttributes, SetFillAttributes},
    {RecordKind::LineAttributes, SetLineAttributes},
    {RecordKind::Line, DrawLine},
    {RecordKind::Polyline, DrawPolyline},
    {RecordKind::Rectangle, DrawRectangle},
    {RecordKind::Polygon, DrawPolygon},
    {RecordKind::Ellipse, DrawEllipse},
    {RecordKind::Bitmap, DrawBitmap},
    {RecordKind::ColourMap, LoadColourMap},
    {RecordKind::End, EndPicture},
    {RecordKind::ExtBitmap, DrawExtBitmap},
    {RecordKind::FittedText, DrawFittedText},
    {RecordKind::Background, PaintBackground},
    {RecordKind::FixedText, DrawFixedText},
};

// One entry for every value of a header's type byte, so any byte read indexes the table.
using TypeByteValue = std::underlying_type_t<RecordKind>;
static_assert(std::is_same_v<TypeByteValue, decltype(Reader::RecordType)>,
              "a record kind and the header's type byte are the same type");
constexpr size_t TypeBytes = size_t{std::numeric_limits<TypeByteValue>::max()} + 1;

constexpr std::array<Handler, TypeBytes> MakeRoutes() {
  std::array<Handler, TypeBytes> t{};
  for (Handler& h : t) h = SkipRecord;
  for (const Route& route : RouteList) t[TypeByte(route.Kind)] = route.Handle;
  return t;
}

constexpr std::array<Handler, TypeBytes> Routes = MakeRoutes();

}  // namespace

void DispatchRecord(Pass& pass, uint8_t type) {
  Routes[type](pass);
}

void SkipRecord(Pass& pass) {
  SkipBytes(pass.reader, pass.reader.RecordLength);
}
