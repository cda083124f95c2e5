// The picture frame: the Start record's size turned into scales and a centred place on the
// screen, the look-ahead for bitmaps, the background bar, and the mapping of points.
// Arithmetic is in floating point in the order it is written, rounded halves upwards.
#include "wpg/frame.h"

#include <cmath>

#include "wpg/pass.h"
#include "wpg/records.h"

namespace {

constexpr uint16_t FirstAfterStart = 24;  // the record after the usual 8-byte Start record
constexpr uint32_t ScanLimit = 10000;     // headers beyond this offset are not looked at
constexpr int Margin = 10;

// The nearest integer, halves upwards (the values are never negative). Adding 0.5 first
// would round the double just below a half up as well.
double RoundUp(double v) {
  return std::round(v);
}

// One record header read straight from FileBuffer at pos, without the reader and without
// a refill. False when any of its bytes would lie at or past BufferSize.
bool PeekHeader(const Reader& r, uint32_t& pos, uint8_t& type, uint32_t& length) {
  const uint8_t* b = r.FileBuffer;
  uint32_t end = r.BufferSize;
  if (pos + 2 > end) return false;
  uint32_t n = 2;
  uint32_t len = b[pos + 1];
  if (len == 0xFF) {
    if (pos + 4 > end) return false;
    uint32_t w1 = b[pos + 2] | b[pos + 3] << 8;
    n = 4;
    len = w1;
    if (w1 & 0x8000) {
      if (pos + 6 > end) return false;
      len = (w1 & 0x7FFF) << 16 | b[pos + 4] | b[pos + 5] << 8;
      n = 6;
    }
  }
  type = b[pos];
  length = len;
  pos += n;
  return true;
}

// Looks through the headers that begin within the first ScanLimit bytes of the block for a
// bitmap before the first bitmap or End record; reads no record data.
void ScanForBitmap(Pass& pass, uint32_t pos) {
  Reader& r = pass.reader;
  for (;;) {
    uint8_t type = 0;
    uint32_t length = 0;
    if (!PeekHeader(r, pos, type, length)) return;
    r.RecordType = type;
    r.RecordLength = length;
    const bool bitmap =
        type == TypeByte(RecordKind::Bitmap) || type == TypeByte(RecordKind::ExtBitmap);
    if (bitmap) {
      pass.frame.HasBitmap = true;
    } else {
      pos += length;  // at most 40006 + 2^31 - 1: no wrap in 32 bits
    }
    if (bitmap || type == TypeByte(RecordKind::End)) return;
    if (pos > ScanLimit || pos > r.BytesInBuffer) return;
  }
}

}  // namespace

void FitPicture(PictureFrame& f, int maxX, int maxY, double picWidth, double picHeight) {
  uint16_t availWidth = static_cast<uint16_t>(maxX - 2 * Margin);
  uint16_t availHeight = static_cast<uint16_t>(maxY - 2 * Margin);
  double fitX = picWidth / (availWidth * (f.AspectX / f.AspectY));
  double fitY = picHeight / (availHeight * (f.AspectY / f.AspectX));
  double fit = fitY >= fitX ? fitY : fitX;
  if (fit > 0) {
    f.ScaleX = (f.AspectX / f.AspectY) * fit;
    f.ScaleY = (f.AspectY / f.AspectX) * fit;
    f.PixelWidth = static_cast<uint16_t>(RoundUp(picWidth / f.ScaleX));
    f.PixelHeight = static_cast<uint16_t>(RoundUp(picHeight / f.ScaleY));
  } else {
    // A picture of no size: unit scales and an empty extent, so every point but (0, 0)
    // goes to the corner and nothing divides by 0.
    f.ScaleX = f.ScaleY = 1;
    f.PixelWidth = f.PixelHeight = 0;
  }
  f.OriginX = static_cast<int16_t>((availWidth - f.PixelWidth) / 2 + Margin);
  f.OriginY = static_cast<int16_t>((availHeight - f.PixelHeight) / 2 + Margin);
}

void StartPicture(Pass& pass) {
  Reader& r = pass.reader;
  PictureFrame& f = pass.frame;
  ReadByte(r);
  ReadByte(r);
  double picWidth = ReadWord(r);
  double picHeight = ReadWord(r);
  FitPicture(f, GetMaxX(pass.graph), GetMaxY(pass.graph), picWidth, picHeight);

  // The look-ahead starts where the Start record's data ended, whatever its length said.
  if (!r.BufferRefilled) ScanForBitmap(pass, r.ReadPos);
  if (!f.HasBitmap) PaintPictureArea(pass);
  if (r.BufferRefilled || r.BufferSize <= FirstAfterStart) {
    // A block too small to hold the Start record: reach offset 24 as reading would.
    RewindBuffer(r);
    SkipBytes(r, FirstAfterStart - FirstRecord);
  } else {
    r.ReadPos = FirstAfterStart;
  }
}

void PaintPictureArea(Pass& pass) {
  const PictureFrame& f = pass.frame;
  Bar(pass.graph, f.OriginX - 1, f.OriginY - 1, f.OriginX + f.PixelWidth + 1,
      f.OriginY + f.PixelHeight + 1);
}

void MapPoint(const PictureFrame& frame, uint16_t x, uint16_t y, uint16_t& px, uint16_t& py) {
  double rx = RoundUp(x / frame.ScaleX);
  double ry = RoundUp(y / frame.ScaleY);
  if (rx > frame.PixelWidth || ry > frame.PixelHeight) {
    px = py = 0;
    return;
  }
  px = static_cast<uint16_t>(rx);
  py = static_cast<uint16_t>(ry);
}

void ReadPoint(Pass& pass) {
  uint16_t x = ReadWord(pass.reader);
  uint16_t y = ReadWord(pass.reader);
  uint16_t px = 0, py = 0;
  MapPoint(pass.frame, x, y, px, py);
  pass.frame.PointX = pass.frame.OriginX + px;
  pass.frame.PointY = pass.frame.OriginY + (pass.frame.PixelHeight - py);
}
