// Complete rendering in process, for tests: a headless Svga screen of a chosen size with
// the reader, frame and palette of a TestPicture and the fixed storage of complete
// rendering. Pixels read back as RGB colours (0xRRGGBB).
#pragma once

#include <memory>
#include <string>

#include "tests/support/harness.h"
#include "wpg/complete/complete.h"

constexpr uint32_t Paper = 0xFFFFFF;
constexpr uint32_t Ink = 0x000000;

class CompletePicture {
 public:
  explicit CompletePicture(int width = 640, int height = 480);

  // Loads the bytes and draws them in one complete pass (DrawPass, with the caption when
  // given); false when the first record is not a Start record.
  bool Draw(const Bytes& bytes, const char* caption = nullptr);
  // The file header, a Start record of the given size, the records and an End record.
  bool DrawRecords(uint16_t width, uint16_t height, const Bytes& records);

  uint32_t Rgb(int x, int y) const;  // 0 off the screen
  // The w x h area at (x, y) as rows of characters: '#' where the pixel is rgb, '.' where it
  // is paper, 'o' for any other colour; rows end in '\n'.
  std::string Area(int x, int y, int w, int h, uint32_t rgb = Ink) const;
  int Count(uint32_t rgb) const;  // pixels of that colour on the whole screen

  TestPicture picture;  // its options ask for complete rendering
};

// A picture of every record type that complete rendering draws or passes over, each used
// as its writers use it.
Bytes EveryCompleteRecord();

// A record: its header in the shortest form, then its data.
Bytes Rec(uint8_t type, const Bytes& data);
// Signed points, for the record types that read them so.
Bytes SignedPoints(std::initializer_list<std::pair<int16_t, int16_t>> points);
