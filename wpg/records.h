// The fixed facts of the picture format: the file header, and the record types the viewer
// draws or recognises by the type byte of their header. The reader, the dispatch table, the
// frame's look-ahead, the drawing pass and the test writer all name them from here.
#pragma once

#include <cstdint>

// The 16 bytes every WPG file begins with; the first record follows them.
inline constexpr uint8_t WpgFileHeader[16] = {0xFF, 'W',  'P', 'C', 16, 0, 0, 0,
                                              1,    0x16, 1,   0,   0,  0, 0, 0};
constexpr uint16_t FirstRecord = sizeof WpgFileHeader;  // the offset of the first record

// The classic drawing pass knows the kinds up to FixedText that it draws; complete
// rendering draws the graphics text, text attributes and curve records as well.
enum class RecordKind : uint8_t {
  FillAttributes = 1,
  LineAttributes = 2,
  Line = 5,
  Polyline = 6,
  Rectangle = 7,
  Polygon = 8,
  Ellipse = 9,
  Bitmap = 11,
  GraphicsText = 12,
  TextAttributes = 13,
  ColourMap = 14,
  Start = 15,
  End = 16,
  Curve = 19,
  ExtBitmap = 20,
  FittedText = 24,
  Background = 25,
  FixedText = 26,
};

// The type byte that stands for kind in a record header (and in Reader::RecordType).
constexpr uint8_t TypeByte(RecordKind kind) {
  return static_cast<uint8_t>(kind);
}
