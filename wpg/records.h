// The record types the viewer draws or recognises, by the type byte of their header. The
// dispatch table, the frame's look-ahead, the drawing pass and the test writer all name
// them from here.
#pragma once

#include <cstdint>

enum class RecordKind : uint8_t {
  FillAttributes = 1,
  LineAttributes = 2,
  Line = 5,
  Polyline = 6,
  Rectangle = 7,
  Polygon = 8,
  Ellipse = 9,
  Bitmap = 11,
  ColourMap = 14,
  Start = 15,
  End = 16,
  ExtBitmap = 20,
  FittedText = 24,
  Background = 25,
  FixedText = 26,
};

// The type byte that stands for kind in a record header (and in Reader::RecordType).
constexpr uint8_t TypeByte(RecordKind kind) {
  return static_cast<uint8_t>(kind);
}
