// Bitmaps of complete rendering: the run-length coded rows of types 11 and 20 decoded into
// a row buffer and stretched, nearest pixel, over their place: a type 20 bitmap over its
// rectangle mapped by the frame, mirrored and turned as its first word says, a type 11
// bitmap over the whole picture area. Each decoded row is drawn at once onto the screen
// pixels whose centres map back into it, so no more than two rows are ever held.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "wpg/complete/complete.h"

namespace {

constexpr uint8_t RepeatRowOp = 0x00;
constexpr uint8_t OnesRunOp = 0x80;
constexpr uint16_t MirrorAcross = 0x8000;  // left to right
constexpr uint16_t MirrorDown = 0x2000;    // top to bottom
constexpr uint16_t AngleBits = 0x0FFF;     // degrees, counter-clockwise

// Where a bitmap goes: screen corners of its unturned rectangle (Left < Right, Top <
// Bottom, y down), its centre, the turn and the mirrors.
struct Placement {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  double Angle = 0;
  bool Across = false, Down = false;
};

// An affine map of screen pixel centres to bitmap coordinates (u across, v down, in
// pixels of the bitmap, before the mirrors), and back.
struct BitmapMap {
  double Uu, Uv, U0;  // u = Uu x + Uv y + U0
  double Vu, Vv, V0;  // v = Vu x + Vv y + V0
  double Width, Height;
  Placement Place;
  double Cos = 1, Sin = 0;
};

// Set up afresh by each bitmap record.
struct Decoder {
  uint32_t Width = 0, Height = 0, Depth = 0;
  uint32_t RowPixels = 0;  // the padding pixels of a row's last byte included
  uint32_t X = 0;          // next pixel of the row being decoded
  uint32_t Row = 0;        // rows finished
  bool HasRow = false;     // a finished row is held, for the repeat opcode
  uint8_t* Current = nullptr;
  uint8_t* Last = nullptr;
  uint8_t Colour[256] = {};
  BitmapMap Map{};
};

// The bitmap point (u, v) on the screen: stretched over the rectangle, turned.
PathPoint Forward(const BitmapMap& m, double u, double v) {
  const Placement& p = m.Place;
  const double x = p.Left + u * (p.Right - p.Left) / m.Width;
  const double y = p.Top + v * (p.Bottom - p.Top) / m.Height;
  const double cx = (p.Left + p.Right) / 2, cy = (p.Top + p.Bottom) / 2;
  const double dx = x - cx, dy = y - cy;
  // Counter-clockwise as seen, with y down on the screen.
  return {cx + m.Cos * dx + m.Sin * dy, cy - m.Sin * dx + m.Cos * dy};
}

// The inverse of Forward at a screen point.
void Backward(const BitmapMap& m, double x, double y, double& u, double& v) {
  const Placement& p = m.Place;
  const double cx = (p.Left + p.Right) / 2, cy = (p.Top + p.Bottom) / 2;
  const double dx = x - cx, dy = y - cy;
  const double ux = cx + m.Cos * dx - m.Sin * dy, uy = cy + m.Sin * dx + m.Cos * dy;
  u = (ux - p.Left) * m.Width / (p.Right - p.Left);
  v = (uy - p.Top) * m.Height / (p.Bottom - p.Top);
}

BitmapMap MakeMap(const Placement& place, uint32_t width, uint32_t height) {
  BitmapMap m{};
  m.Place = place;
  m.Width = width;
  m.Height = height;
  const double a = place.Angle * M_PI / 180;
  m.Cos = std::cos(a);
  m.Sin = std::sin(a);
  double u00, v00, u10, v10, u01, v01;
  Backward(m, 0, 0, u00, v00);
  Backward(m, 1, 0, u10, v10);
  Backward(m, 0, 1, u01, v01);
  m.Uu = u10 - u00, m.Uv = u01 - u00, m.U0 = u00;
  m.Vu = v10 - v00, m.Vv = v01 - v00, m.V0 = v00;
  return m;
}

// Narrows [left, right] to the x where lo - 1 <= k x + c <= hi + 1, a pixel wider than
// exact so that rounding never loses one; the pixels are checked exactly afterwards.
void Narrow(double k, double c, double lo, double hi, double& left, double& right) {
  if (k == 0) {
    if (c < lo - 1 || c > hi + 1) left = right + 1;
    return;
  }
  double a = (lo - 1 - c) / k, b = (hi + 1 - c) / k;
  if (a > b) std::swap(a, b);
  left = std::max(left, a);
  right = std::min(right, b);
}

// Unturned, bitmap row v covers the screen rows whose centres lie between its edges, all
// alike: the first is worked out pixel by pixel and copied into the others. The edges of
// the rectangle are used as they are, so a centre on one falls inside on the top and left
// edges and outside on the bottom and right ones, as in a fill.
void DrawUprightRow(Screen& s, const Decoder& d, const uint8_t* row, uint32_t v) {
  const Placement& p = d.Map.Place;
  const double rowHeight = (p.Bottom - p.Top) / d.Height;
  const double below = v + 1 == d.Height ? p.Bottom : p.Top + (v + 1) * rowHeight;
  const double top = std::max(std::ceil(p.Top + v * rowHeight), 0.0);
  const double bottom = std::min(std::ceil(below) - 1, s.Height - 1.0);
  const double left = std::max(std::ceil(p.Left), 0.0);
  const double right = std::min(std::ceil(p.Right) - 1, s.Width - 1.0);
  if (top > bottom || left > right) return;
  const double across = d.Width / (p.Right - p.Left);
  uint8_t* first = s.Pixels + static_cast<long long>(top) * s.Width;
  for (double x = left; x <= right; ++x) {
    const double fu = std::min(std::floor((x - p.Left) * across), d.Width - 1.0);
    const uint32_t u = static_cast<uint32_t>(fu);
    first[static_cast<long long>(x)] = d.Colour[row[p.Across ? d.Width - 1 - u : u]];
  }
  const size_t n = static_cast<size_t>(right - left + 1);
  for (double y = top + 1; y <= bottom; ++y)
    std::memcpy(s.Pixels + static_cast<long long>(y) * s.Width + static_cast<long long>(left),
                first + static_cast<long long>(left), n);
}

// Turned, bitmap row v covers every screen pixel whose centre maps into it.
void DrawTurnedRow(Screen& s, const Decoder& d, const uint8_t* row, uint32_t v) {
  const BitmapMap& m = d.Map;
  const PathPoint c[4] = {Forward(m, 0, v), Forward(m, m.Width, v), Forward(m, 0, v + 1.0),
                          Forward(m, m.Width, v + 1.0)};
  double top = c[0].Y, bottom = c[0].Y;
  for (const PathPoint& p : c) top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
  top = std::max(std::floor(top), 0.0);
  bottom = std::min(std::ceil(bottom), s.Height - 1.0);
  for (double y = top; y <= bottom; ++y) {
    uint8_t* out = s.Pixels + static_cast<long long>(y) * s.Width;
    double left = 0, right = s.Width - 1.0;
    Narrow(m.Vu, m.Vv * y + m.V0, v, v + 1.0, left, right);
    Narrow(m.Uu, m.Uv * y + m.U0, 0, m.Width, left, right);
    for (double x = std::ceil(left); x <= std::floor(right); ++x) {
      const double fv = std::floor(m.Vu * x + m.Vv * y + m.V0);
      const double fu = std::floor(m.Uu * x + m.Uv * y + m.U0);
      if (fv != v || fu < 0 || fu >= m.Width) continue;
      const uint32_t u = static_cast<uint32_t>(fu);
      out[static_cast<long long>(x)] = d.Colour[row[m.Place.Across ? d.Width - 1 - u : u]];
    }
  }
}

// Draws bitmap row v in its place. The mirrors swap whole rows and columns, so a mirrored
// bitmap covers the same pixels.
void DrawRow(CompletePass& cp, const Decoder& d, const uint8_t* row, uint32_t v) {
  Screen& s = cp.pass.graph.screen;
  if (d.Map.Place.Down) v = d.Height - 1 - v;
  if (d.Map.Place.Angle == 0)
    DrawUprightRow(s, d, row, v);
  else
    DrawTurnedRow(s, d, row, v);
}

void FinishRow(CompletePass& cp, Decoder& d) {
  if (d.Row < d.Height) DrawRow(cp, d, d.Current, d.Row);
  ++d.Row;
  d.X = 0;
  std::swap(d.Current, d.Last);
  d.HasRow = true;
}

void PutByte(CompletePass& cp, Decoder& d, uint8_t b) {
  const uint32_t mask = (1u << d.Depth) - 1;
  for (int shift = 8 - static_cast<int>(d.Depth); shift >= 0; shift -= static_cast<int>(d.Depth)) {
    d.Current[d.X] = static_cast<uint8_t>((b >> shift) & mask);
    if (++d.X >= d.RowPixels) FinishRow(cp, d);
  }
}

// The row finished last, count times more; the row being decoded goes on after them.
void RepeatRow(CompletePass& cp, Decoder& d, uint8_t count) {
  for (int i = 0; i < count && d.Row < d.Height; ++i) {
    if (d.HasRow) DrawRow(cp, d, d.Last, d.Row);
    ++d.Row;
  }
}

// The record has nothing more to give: its length is used up, or the file has ended.
bool DataEnded(const CompletePass& cp) {
  return cp.state.RecordLeft == 0 || AtFileEnd(cp.pass.reader);
}

void DecodeOpcode(CompletePass& cp, Decoder& d) {
  const uint8_t op = RecordByte(cp);
  if (op == RepeatRowOp) {
    RepeatRow(cp, d, RecordByte(cp));
  } else if (op == OnesRunOp) {
    const uint8_t count = RecordByte(cp);
    for (int i = 0; i < count; ++i) PutByte(cp, d, 0xFF);
  } else if (op < OnesRunOp) {
    for (int i = 0; i < op; ++i) PutByte(cp, d, RecordByte(cp));
  } else {
    const uint8_t v = RecordByte(cp);
    for (int i = 0; i < (op & 0x7F); ++i) PutByte(cp, d, v);
  }
}

// The bitmap header (width, height, depth, two resolutions) is read by the caller; this
// draws the rows over the placement.
void DrawRows(CompletePass& cp, const Placement& place, uint32_t width, uint32_t height,
              uint32_t depth) {
  cp.pass.frame.HasBitmap = true;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return;
  if (width == 0 || height == 0) return;
  Decoder d;
  d.Width = width;
  d.Height = height;
  d.Depth = depth;
  d.RowPixels = (width * depth + 7) / 8 * (8 / depth);
  d.Current = cp.store.Rows[0];
  d.Last = cp.store.Rows[1];
  // One-bit values are black and white whatever the colour map says.
  for (uint32_t v = 0; v < (1u << depth); ++v)
    d.Colour[v] =
        depth == 1 ? (v ? cp.state.White : cp.state.Black) : ScreenColour(cp, static_cast<int>(v));
  const bool visible = place.Right > place.Left && place.Bottom > place.Top;
  d.Map = MakeMap(place, width, height);
  if (!visible) return;
  while (d.Row < d.Height && !DataEnded(cp)) {
    DecodeOpcode(cp, d);
    if (KeyIsWaiting(cp.pass)) break;  // the key stays for the caller
  }
}

}  // namespace

void CompleteBitmap(CompletePass& cp) {
  const uint32_t width = RecordWord(cp), height = RecordWord(cp), depth = RecordWord(cp);
  RecordWord(cp);
  RecordWord(cp);
  const PictureFrame& f = cp.pass.frame;
  Placement place;
  place.Left = f.OriginX;
  place.Top = f.OriginY;
  place.Right = f.OriginX + f.PixelWidth;
  place.Bottom = f.OriginY + f.PixelHeight;
  DrawRows(cp, place, width, height, depth);
}

// The rectangle is normalised; one of no size takes the bitmap's natural size from its
// first corner, by the resolutions in pixels per inch.
void CompletePlacedBitmap(CompletePass& cp) {
  const uint16_t turn = RecordWord(cp);
  const double x1 = static_cast<int16_t>(RecordWord(cp)), y1 = static_cast<int16_t>(RecordWord(cp));
  double x2 = static_cast<int16_t>(RecordWord(cp)), y2 = static_cast<int16_t>(RecordWord(cp));
  const uint32_t width = RecordWord(cp), height = RecordWord(cp), depth = RecordWord(cp);
  const uint16_t hres = RecordWord(cp), vres = RecordWord(cp);
  constexpr double UnitsPerInch = 1200, DefaultDpi = 72;
  if (x1 == x2 || y1 == y2) {
    x2 = x1 + width * UnitsPerInch / (hres ? hres : DefaultDpi);
    y2 = y1 + height * UnitsPerInch / (vres ? vres : DefaultDpi);
  }
  const PictureFrame& f = cp.pass.frame;
  Placement place;
  place.Left = f.OriginX + std::min(x1, x2) / f.ScaleX;
  place.Right = f.OriginX + std::max(x1, x2) / f.ScaleX;
  place.Top = f.OriginY + f.PixelHeight - std::max(y1, y2) / f.ScaleY;
  place.Bottom = f.OriginY + f.PixelHeight - std::min(y1, y2) / f.ScaleY;
  place.Across = (turn & MirrorAcross) != 0;
  place.Down = (turn & MirrorDown) != 0;
  place.Angle = turn & AngleBits;
  DrawRows(cp, place, width, height, depth);
}
