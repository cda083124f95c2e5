// Packed pixel rows against a pixel-by-pixel reference: every depth, counts that end inside
// a byte and inside a wide step, unpacking from any first pixel, and indices wider than the
// depth cut to their low bits.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/video/pack.h"

namespace {

uint8_t ReferencePixel(const std::vector<uint8_t>& packed, long long x, int bits) {
  const int perByte = 8 / bits;
  return static_cast<uint8_t>((packed[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) &
                              ((1 << bits) - 1));
}

TEST(PackedRows, MatchThePixelByPixelLayout) {
  std::mt19937 rng(15);
  for (int bits : {1, 2, 4, 8}) {
    for (long long count = 0; count <= 70; ++count) {
      std::vector<uint8_t> pixels(count);
      for (uint8_t& p : pixels) p = static_cast<uint8_t>(rng());
      std::vector<uint8_t> packed((count * bits + 7) / 8 + 1, 0xAA);
      PackPixels(pixels.data(), count, bits, packed.data());
      const size_t used = static_cast<size_t>((count * bits + 7) / 8);
      ASSERT_EQ(packed[used], 0xAA) << bits << " " << count;  // nothing written past the row
      for (long long x = 0; x < count; ++x) {
        ASSERT_EQ(ReferencePixel(packed, x, bits), pixels[x] & ((1 << bits) - 1))
            << bits << " " << count << " " << x;
      }
      // The last byte's unused bits are 0.
      if (count * bits % 8) {
        ASSERT_EQ(packed[used - 1] & ((1 << (8 - count * bits % 8)) - 1), 0);
      }
      for (long long first = 0; first <= count; ++first) {
        std::vector<uint8_t> back(count - first + 1, 0x77);
        UnpackPixels(packed.data(), first, count - first, bits, back.data());
        ASSERT_EQ(back[count - first], 0x77);
        for (long long x = first; x < count; ++x) {
          ASSERT_EQ(back[x - first], pixels[x] & ((1 << bits) - 1))
              << bits << " " << count << " " << first << " " << x;
        }
      }
    }
  }
}

}  // namespace
