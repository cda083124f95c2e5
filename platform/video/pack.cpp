// Packing and unpacking of pixel rows. The 1- and 4-bit cases, which every scroll step and
// every PNG row go through, work on eight pixels at a time in a 64-bit word, so that they
// are fast at any optimisation level rather than only where the compiler vectorises a
// pixel loop; other depths and the pixels left over go one at a time.
#include "platform/video/pack.h"

#include <bit>
#include <cstring>

namespace {

constexpr bool Wordwise = std::endian::native == std::endian::little;
constexpr uint64_t Ones = 0x0101010101010101;

uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

void Store8(uint8_t* p, uint64_t v) {
  std::memcpy(p, &v, 8);
}

// Eight 1-bit pixels (bytes 0 or 1, the first in the lowest byte) as one byte, the first in
// bit 7: the multiplier moves byte k's bit to bit 63 - k and no two products overlap there.
uint8_t PackEight1(uint64_t v) {
  return static_cast<uint8_t>(((v & Ones) * 0x8040201008040201) >> 56);
}

// Eight 4-bit pixels as four bytes, the first pixel in the high half of the first byte.
uint32_t PackEight4(uint64_t v) {
  v &= 0x0F0F0F0F0F0F0F0F;
  v = ((v << 4) | (v >> 8)) & 0x00FF00FF00FF00FF;  // each pair of pixels in the low byte
  v = (v | (v >> 8)) & 0x0000FFFF0000FFFF;
  return static_cast<uint32_t>(v | (v >> 16));
}

// One byte of eight 1-bit pixels as eight bytes 0 or 1: byte k keeps bit 7 - k, which
// adding 0x7F carries into its top bit.
uint64_t UnpackEight1(uint8_t b) {
  const uint64_t v = (b * Ones) & 0x0102040810204080;
  return ((v + 0x7F7F7F7F7F7F7F7F) >> 7) & Ones;
}

// Four bytes of 4-bit pixels as eight bytes.
uint64_t UnpackEight4(uint32_t w) {
  uint64_t v = w;
  v = (v | (v << 16)) & 0x0000FFFF0000FFFF;
  v = (v | (v << 8)) & 0x00FF00FF00FF00FF;
  return ((v >> 4) | (v << 8)) & 0x0F0F0F0F0F0F0F0F;
}

}  // namespace

void PackPixels(const uint8_t* src, long long count, int bits, uint8_t* dst) {
  if (bits == 8) {
    std::memcpy(dst, src, static_cast<size_t>(count));
    return;
  }
  const int perByte = 8 / bits;
  const int mask = (1 << bits) - 1;
  long long x = 0;
  if (Wordwise && bits == 1) {
    for (; x + 8 <= count; x += 8) dst[x / 8] = PackEight1(Load8(src + x));
  } else if (Wordwise && bits == 4) {
    for (; x + 8 <= count; x += 8) {
      const uint32_t four = PackEight4(Load8(src + x));
      std::memcpy(dst + x / 2, &four, 4);
    }
  }
  for (; x < count; x += perByte) {
    int v = 0;
    for (int k = 0; k < perByte; ++k) v = (v << bits) | (x + k < count ? src[x + k] & mask : 0);
    dst[x / perByte] = static_cast<uint8_t>(v);
  }
}

void UnpackPixels(const uint8_t* src, long long first, long long count, int bits, uint8_t* dst) {
  if (bits == 8) {
    std::memcpy(dst, src + first, static_cast<size_t>(count));
    return;
  }
  const int perByte = 8 / bits;
  const int mask = (1 << bits) - 1;
  long long i = 0;
  if (Wordwise && first % 8 == 0 && (bits == 1 || bits == 4)) {
    const uint8_t* in = src + first * bits / 8;
    for (; i + 8 <= count; i += 8, in += bits) {
      if (bits == 1) {
        Store8(dst + i, UnpackEight1(*in));
      } else {
        uint32_t four;
        std::memcpy(&four, in, 4);
        Store8(dst + i, UnpackEight4(four));
      }
    }
  }
  for (; i < count; ++i) {
    const long long x = first + i;
    dst[i] =
        static_cast<uint8_t>((src[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & mask);
  }
}
