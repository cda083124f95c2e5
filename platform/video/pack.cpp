// Packing and unpacking of pixel rows. The 1- and 4-bit cases, which every scroll step and
// every PNG row go through, are written out wide so that they are fast at any optimisation
// level rather than only where the compiler vectorises a pixel loop: sixteen pixels at a
// time in SSE2 registers where there are some (every x86-64), else eight in a 64-bit word.
// Other depths and the pixels left over go one at a time.
#include "platform/video/pack.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
constexpr bool Sixteen = true;

// The bits of a byte in the opposite order: a byte mask has pixel 0 in bit 0, a packed
// byte in bit 7.
constexpr auto Reversed = [] {
  struct Table {
    uint8_t Byte[256];
  } t{};
  for (int i = 0; i < 256; ++i) {
    int r = 0;
    for (int b = 0; b < 8; ++b) r |= (i >> b & 1) << (7 - b);
    t.Byte[i] = static_cast<uint8_t>(r);
  }
  return t;
}();

// Sixteen 1-bit pixels as two bytes: each pixel's bit moved to the top of its byte, then
// the bytes' top bits gathered.
void PackSixteen1(const uint8_t* src, uint8_t* dst) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i top = _mm_slli_epi16(_mm_and_si128(v, _mm_set1_epi8(1)), 7);
  const int mask = _mm_movemask_epi8(top);
  dst[0] = Reversed.Byte[mask & 0xFF];
  dst[1] = Reversed.Byte[mask >> 8];
}

// Sixteen 4-bit pixels as eight bytes: each pair joined in the low byte of its 16-bit lane,
// then the lanes narrowed to bytes.
void PackSixteen4(const uint8_t* src, uint8_t* dst) {
  const __m128i v =
      _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), _mm_set1_epi8(0x0F));
  const __m128i pairs = _mm_and_si128(_mm_or_si128(_mm_slli_epi16(v, 4), _mm_srli_epi16(v, 8)),
                                      _mm_set1_epi16(0x00FF));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(pairs, pairs));
}

// Two bytes of 1-bit pixels as sixteen bytes 0 or 1: each byte spread over eight lanes and
// each lane tested against its own bit.
void UnpackSixteen1(const uint8_t* src, uint8_t* dst) {
  __m128i v = _mm_cvtsi32_si128(src[0] | src[1] << 8);
  v = _mm_unpacklo_epi8(v, v);
  v = _mm_unpacklo_epi16(v, v);
  v = _mm_unpacklo_epi32(v, v);
  const __m128i bit = _mm_set_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m128i set = _mm_cmpeq_epi8(_mm_and_si128(v, bit), bit);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_and_si128(set, _mm_set1_epi8(1)));
}

// Eight bytes of 4-bit pixels as sixteen bytes: high and low halves interleaved.
void UnpackSixteen4(const uint8_t* src, uint8_t* dst) {
  const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
  const __m128i low = _mm_and_si128(v, nibble);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(high, low));
}
#else
constexpr bool Sixteen = false;
void PackSixteen1(const uint8_t*, uint8_t*) {}
void PackSixteen4(const uint8_t*, uint8_t*) {}
void UnpackSixteen1(const uint8_t*, uint8_t*) {}
void UnpackSixteen4(const uint8_t*, uint8_t*) {}
#endif

}  // namespace

void PackPixels(const uint8_t* src, long long count, int bits, uint8_t* dst) {
  if (count <= 0) return;
  if (bits == 8) {
    std::memcpy(dst, src, static_cast<size_t>(count));
    return;
  }
  const int perByte = 8 / bits;
  const int mask = (1 << bits) - 1;
  long long x = 0;
  if (Sixteen && bits == 1) {
    for (; x + 16 <= count; x += 16) PackSixteen1(src + x, dst + x / 8);
  } else if (Sixteen && bits == 4) {
    for (; x + 16 <= count; x += 16) PackSixteen4(src + x, dst + x / 2);
  }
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
  if (count <= 0) return;
  if (bits == 8) {
    std::memcpy(dst, src + first, static_cast<size_t>(count));
    return;
  }
  const int perByte = 8 / bits;
  const int mask = (1 << bits) - 1;
  long long i = 0;
  if (Wordwise && first % 8 == 0 && (bits == 1 || bits == 4)) {
    const uint8_t* in = src + first * bits / 8;
    if (Sixteen) {
      for (; i + 16 <= count; i += 16, in += 2 * bits) {
        if (bits == 1) {
          UnpackSixteen1(in, dst + i);
        } else {
          UnpackSixteen4(in, dst + i);
        }
      }
    }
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
