// Bitmap records (types 11 and 20): run-length coded rows of 1, 2, 4 or 8 bits per pixel,
// drawn unscaled from screen row 10 down and centred across the screen, pixel by pixel as
// the bytes are read. A bitmap taller than the screen scrolls it up in bands; row repeats
// and bands are copied through the one fixed ImageBuffer. Nothing is allocated.
#include <cstdint>

#include "platform/graph/graph.h"
#include "wpg/handlers.h"
#include "wpg/pass.h"

namespace {

constexpr int TopRow = CaptionRows;  // rows above are never touched
constexpr int NoPixel = -1;          // colour of a value that leaves the screen pixel as it was
constexpr uint8_t RepeatRowOp = 0x00;
constexpr uint8_t OnesRunOp = 0x80;

// The scroll band takes its rows from the ImageBuffer's size, so that on every screen
// width a band of ScrollBand + 1 rows fits the buffer at the deepest packing.
constexpr bool BandsFit() {
  for (int w = MinScreenWidth; w <= MaxScreenWidth; ++w) {
    const int band = ImageBufferBytes / (w - 1);
    if (ImageBytes(w, band + 1, MaxPixelBits) > ImageBufferBytes) return false;
  }
  return true;
}
static_assert(BandsFit(), "a full-width scroll band fits the ImageBuffer");

// Set up afresh by every bitmap record and dropped when it is done. Positions and
// counters are 32-bit, so rows wider or taller than 32767 pixels cannot overflow them.
struct BitmapDecoder {
  uint16_t BitmapWidth = 0;
  uint16_t BitmapHeight = 0;
  uint16_t BitmapDepth = 0;
  uint32_t BytesPerRow = 0;
  uint32_t RowPixels = 0;  // the padding pixels of a row's last byte included
  int32_t RowStartX = 0;
  int32_t RowEndX = 0;  // RowStartX + RowPixels: the x that ends a row
  int32_t BitmapX = 0;
  int32_t BitmapY = 0;
  int32_t RowNumber = 0;  // counted from 1
  bool TooFewColours = false;
  int ScrollBand = 1;
  int MaxX = 0;
  int MaxY = 0;
  uint8_t ValueMask = 0;  // 2 to the power BitmapDepth, minus 1
  bool BandFits = false;  // a band of ScrollBand + 1 rows fits the ImageBuffer
  bool RowFits = false;   // one whole row fits the ImageBuffer
  // The screen columns that the bitmap's pixels can reach. Once every pixel outside them
  // on rows TopRow to MaxY is 0, a scroll step moves and clears only these columns: the
  // rest would move zeros onto zeros.
  int ColumnLeft = 0;
  int ColumnRight = 0;
  bool OutsideClear = false;
  int StepsToLook = 0;       // scroll steps until the outside is looked at again
  int16_t Colour[256] = {};  // what each pixel value draws, or NoPixel
};

bool DepthSupported(uint16_t depth) {
  return depth == 1 || depth == 2 || depth == 4 || depth == 8;
}

// The colour rules, first match wins. They depend on the value alone for the whole
// record, so they are worked out once per value before any pixel is drawn.
int ChooseColour(const BitmapDecoder& d, const Pass& pass, uint32_t v) {
  const int maxColour = GetMaxColor(pass.graph);
  if (v == d.ValueMask) return maxColour;
  const bool oneColour = pass.options.MonoBitmaps || (maxColour == 1 && d.BitmapDepth < 3);
  if (v > 0 && oneColour) return maxColour;
  if (!d.TooFewColours) return static_cast<int>(v);
  const uint8_t* rgb = pass.palette.CurrentPalette[v];
  if (30 * rgb[0] + 59 * rgb[1] + 11 * rgb[2] > 12800) return maxColour;
  return NoPixel;
}

bool OutsideIsClear(const BitmapDecoder& d, const GraphState& g) {
  for (int y = TopRow; y <= d.MaxY; ++y) {
    for (int x = 0; x < d.ColumnLeft; ++x) {
      if (GetPixel(g, x, y) != 0) return false;
    }
    for (int x = d.ColumnRight + 1; x <= d.MaxX; ++x) {
      if (GetPixel(g, x, y) != 0) return false;
    }
  }
  return true;
}

// Moves rows TopRow + ScrollBand to MaxY up by ScrollBand, in bands from the top down
// (each band is ScrollBand + 1 rows, overlapping the next by one). The last band reaches
// below the screen; the ScrollBand rows left at the bottom are then cleared to colour 0.
// From the first step on, what the decoder writes outside its columns comes from rows
// TopRow to MaxY: a step moves them and clears, and a repeat copies the row above
// BitmapY, which no longer goes above MaxY - ScrollBand - 1. So once the outside is clear
// it stays clear, and a thin bitmap scrolls only its columns. Until then the outside is
// looked at on the first step and again each time every row has been replaced.
void ScrollStep(BitmapDecoder& d, Pass& pass) {
  GraphState& g = pass.graph;
  const int band = d.ScrollBand;
  if (!d.OutsideClear && d.StepsToLook-- == 0) {
    d.OutsideClear = OutsideIsClear(d, g);
    d.StepsToLook = (d.MaxY - TopRow) / band;
  }
  const int left = d.OutsideClear ? d.ColumnLeft : 0;
  const int right = d.OutsideClear ? d.ColumnRight : d.MaxX;
  if (d.BandFits) {
    for (int l = band + TopRow; l <= d.MaxY; l += band) {
      GetImage(g, left, l, right, l + band, pass.store.ImageBuffer);
      PutImage(g, left, l - band, pass.store.ImageBuffer, CopyPut);
    }
  }
  int clearFrom = d.MaxY - band + 1;
  if (clearFrom < TopRow) clearFrom = TopRow;
  for (int y = clearFrom; y <= d.MaxY; ++y) {
    for (int x = left; x <= right; ++x) PutPixel(g, x, y, 0);
  }
  d.BitmapY -= band;
}

// Draws the pixels packed in one unpacked data byte, most significant bits first,
// ending rows by counting pixels and scrolling when the next row would be the last.
void PutBitmapByte(BitmapDecoder& d, Pass& pass, uint8_t b) {
  const int depth = d.BitmapDepth;
  for (int shift = 8 - depth; shift >= 0; shift -= depth) {
    const int c = d.Colour[(b >> shift) & d.ValueMask];
    if (c != NoPixel) PutPixel(pass.graph, d.BitmapX, d.BitmapY, c);
    if (++d.BitmapX >= d.RowEndX) {
      d.BitmapX = d.RowStartX;
      ++d.BitmapY;
      ++d.RowNumber;
      if (d.BitmapY >= d.MaxY) ScrollStep(d, pass);
    }
  }
}

// Copies the row above into the next count rows. Rows past the bottom edge are lost:
// the repeat never scrolls, and BitmapY stops one row above the bottom.
void RepeatRow(BitmapDecoder& d, Pass& pass, uint8_t count) {
  GraphState& g = pass.graph;
  if (d.RowFits) {
    GetImage(g, 0, d.BitmapY - 1, d.MaxX, d.BitmapY - 1, pass.store.ImageBuffer);
    for (int i = 0; i < count; ++i) {
      PutImage(g, 0, d.BitmapY + i, pass.store.ImageBuffer, CopyPut);
      if (d.BitmapY + i >= d.MaxY) break;
    }
  }
  d.BitmapY += count;
  if (d.BitmapY >= d.MaxY) d.BitmapY = d.MaxY - 1;
  d.RowNumber += count;
}

// The set-up arithmetic after the width, height and depth words are read.
void SetUp(BitmapDecoder& d, const Pass& pass) {
  const GraphState& g = pass.graph;
  d.MaxX = GetMaxX(g);
  d.MaxY = GetMaxY(g);
  d.BytesPerRow = (uint32_t{d.BitmapWidth} * d.BitmapDepth + 7) / 8;
  d.TooFewColours = (1 << d.BitmapDepth) > GetMaxColor(g) + 1;
  d.ScrollBand = d.MaxX > 0 ? ImageBufferBytes / d.MaxX : ImageBufferBytes;
  if (d.ScrollBand < 1) d.ScrollBand = 1;
  d.RowPixels = d.BytesPerRow * (8 / d.BitmapDepth);
  const uint32_t maxX = static_cast<uint32_t>(d.MaxX);
  d.RowStartX = maxX > d.RowPixels ? static_cast<int32_t>((maxX - d.RowPixels) / 2) : 0;
  d.RowEndX = d.RowStartX + static_cast<int32_t>(d.RowPixels);
  d.BitmapX = d.RowStartX;
  // A row of no pixels still draws each pixel at RowStartX.
  const int32_t lastX = d.RowEndX > d.RowStartX ? d.RowEndX - 1 : d.RowStartX;
  d.ColumnLeft = d.RowStartX;
  d.ColumnRight = lastX < d.MaxX ? lastX : d.MaxX;
  d.ValueMask = static_cast<uint8_t>((1u << d.BitmapDepth) - 1);
  for (uint32_t v = 0; v <= d.ValueMask; ++v) {
    d.Colour[v] = static_cast<int16_t>(ChooseColour(d, pass, v));
  }
  // The kit packs images tightly enough for both; the checks keep the buffer safe anyway.
  const uint32_t room = sizeof pass.store.ImageBuffer;
  d.BandFits = ImageSize(g, 0, 0, d.MaxX, d.ScrollBand) <= room;
  d.RowFits = ImageSize(g, 0, 0, d.MaxX, 0) <= room;
}

// One opcode and what follows it.
void DecodeOpcode(BitmapDecoder& d, Pass& pass) {
  Reader& r = pass.reader;
  const uint8_t op = ReadByte(r);
  if (op == RepeatRowOp) {
    RepeatRow(d, pass, ReadByte(r));
  } else if (op == OnesRunOp) {
    const uint8_t count = ReadByte(r);
    for (int i = 0; i < count; ++i) PutBitmapByte(d, pass, 0xFF);
  } else if (op < OnesRunOp) {
    for (int i = 0; i < op; ++i) PutBitmapByte(d, pass, ReadByte(r));
  } else {
    const uint8_t v = ReadByte(r);
    for (int i = 0; i < (op & 0x7F); ++i) PutBitmapByte(d, pass, v);
  }
}

}  // namespace

// The decoder stops only between opcodes, so a run that goes past the last row is drawn
// whole, and the byte after the last opcode is taken as the next record header.
void DrawBitmap(Pass& pass) {
  Reader& r = pass.reader;
  pass.frame.HasBitmap = true;
  BitmapDecoder d;
  d.BitmapY = TopRow;
  d.RowNumber = 1;
  d.BitmapWidth = ReadWord(r);
  d.BitmapHeight = ReadWord(r);
  d.BitmapDepth = ReadWord(r);
  ReadWord(r);
  ReadWord(r);
  // Any other depth has no pixel layout: the header is consumed and no row data is read.
  if (!DepthSupported(d.BitmapDepth)) return;
  SetUp(d, pass);
  for (;;) {
    DecodeOpcode(d, pass);
    if (KeyIsWaiting(pass)) break;  // the key stays for the viewing loop
    if (d.RowNumber > d.BitmapHeight) break;
    if (PastData(r)) break;
  }
}
