// Single pixels, screen blocks and clearing. A block image is a 4-byte header (width and
// height, 16 bits each, low byte first) followed by its rows, top first, each packed to
// whole bytes at the mode's depth (1 bit on two-colour screens, 4 bits on 16-colour ones),
// leftmost pixel in the highest bits. So a full-width band of 8 rows on a 640-pixel
// 16-colour screen takes 2564 bytes.
#include <algorithm>
#include <cstring>

#include "platform/graph/graph.h"
#include "platform/graph/raster.h"

namespace {

constexpr long long MaxSide = 65535;  // widest and tallest block the header can state

int PixelBits(const GraphState& g) {
  if (g.MaxColour <= 1) return 1;
  if (g.MaxColour <= 3) return 2;
  if (g.MaxColour <= 15) return 4;
  return 8;
}

long long RowBytes(long long width, int bits) {
  return (width * bits + 7) / 8;
}

// Packs count pixels of src (palette indices) into dst, Bits to a pixel.
template <int Bits>
void PackRowAt(const uint8_t* src, long long count, uint8_t* dst) {
  constexpr int perByte = 8 / Bits;
  constexpr int mask = (1 << Bits) - 1;
  const long long whole = count / perByte;
  for (long long b = 0; b < whole; ++b, src += perByte) {
    int v = 0;
    for (int k = 0; k < perByte; ++k) v = (v << Bits) | (src[k] & mask);
    dst[b] = static_cast<uint8_t>(v);
  }
  const int rest = static_cast<int>(count % perByte);
  if (rest > 0) {
    int v = 0;
    for (int k = 0; k < perByte; ++k) v = (v << Bits) | (k < rest ? src[k] & mask : 0);
    dst[whole] = static_cast<uint8_t>(v);
  }
}

// Unpacks pixels first..first + count - 1 of a packed row into dst.
template <int Bits>
void UnpackRowAt(const uint8_t* src, long long first, long long count, uint8_t* dst) {
  constexpr int perByte = 8 / Bits;
  constexpr int mask = (1 << Bits) - 1;
  long long i = 0;
  if (first % perByte == 0) {  // whole bytes at a time while they last
    const uint8_t* in = src + first / perByte;
    for (; i + perByte <= count; i += perByte, ++in) {
      for (int k = 0; k < perByte; ++k) dst[i + k] = (*in >> ((perByte - 1 - k) * Bits)) & mask;
    }
  }
  for (; i < count; ++i) {
    const long long x = first + i;
    dst[i] =
        static_cast<uint8_t>((src[x / perByte] >> ((perByte - 1 - x % perByte) * Bits)) & mask);
  }
}

void PackRow(const uint8_t* src, long long count, int bits, uint8_t* dst) {
  switch (bits) {
    case 1:
      return PackRowAt<1>(src, count, dst);
    case 2:
      return PackRowAt<2>(src, count, dst);
    case 4:
      return PackRowAt<4>(src, count, dst);
    default:
      std::memcpy(dst, src, static_cast<size_t>(count));
  }
}

void UnpackRow(const uint8_t* src, long long first, long long count, int bits, uint8_t* dst) {
  switch (bits) {
    case 1:
      return UnpackRowAt<1>(src, first, count, dst);
    case 2:
      return UnpackRowAt<2>(src, first, count, dst);
    case 4:
      return UnpackRowAt<4>(src, first, count, dst);
    default:
      std::memcpy(dst, src + first, static_cast<size_t>(count));
  }
}

}  // namespace

void PutPixel(GraphState& g, int x, int y, int colour) {
  PlotPixel(g.screen, x, y, ModeColour(g, colour));
}

int GetPixel(const GraphState& g, int x, int y) {
  const Screen& s = g.screen;
  if (x < 0 || y < 0 || x >= s.Width || y >= s.Height) return 0;
  return s.Pixels[y * s.Width + x];
}

uint32_t ImageSize(const GraphState& g, int x1, int y1, int x2, int y2) {
  const long long w = std::abs(static_cast<long long>(x2) - x1) + 1;
  const long long h = std::abs(static_cast<long long>(y2) - y1) + 1;
  if (w > MaxSide || h > MaxSide) return 0;
  return static_cast<uint32_t>(ImageBytes(w, h, PixelBits(g)));
}

void GetImage(const GraphState& g, int x1, int y1, int x2, int y2, uint8_t* buffer) {
  const Screen& s = g.screen;
  const long long left = std::min(x1, x2), top = std::min(y1, y2);
  const long long w = std::abs(static_cast<long long>(x2) - x1) + 1;
  const long long h = std::abs(static_cast<long long>(y2) - y1) + 1;
  if (w > MaxSide || h > MaxSide) return;
  buffer[0] = static_cast<uint8_t>(w);
  buffer[1] = static_cast<uint8_t>(w >> 8);
  buffer[2] = static_cast<uint8_t>(h);
  buffer[3] = static_cast<uint8_t>(h >> 8);
  const int bits = PixelBits(g);
  const long long rowBytes = RowBytes(w, bits);
  // The part of each row on the screen; the rest is stored as colour 0.
  const long long from = std::max(left, 0LL);
  const long long to = std::min(left + w, static_cast<long long>(s.Width));
  uint8_t row[MaxScreenWidth];
  uint8_t* out = buffer + ImageHeaderBytes;
  for (long long r = 0; r < h; ++r, out += rowBytes) {
    const long long y = top + r;
    if (y < 0 || y >= s.Height || from >= to) {
      std::memset(out, 0, static_cast<size_t>(rowBytes));
      continue;
    }
    if (from == left && to == left + w) {
      PackRow(s.Pixels + y * s.Width + left, w, bits, out);
      continue;
    }
    // Partly off the screen: pack in pieces of at most a screen's width.
    std::memset(out, 0, static_cast<size_t>(rowBytes));
    for (long long x = 0; x < w; x += MaxScreenWidth) {
      const long long n = std::min<long long>(MaxScreenWidth, w - x);
      for (long long i = 0; i < n; ++i) {
        const long long sx = left + x + i;
        row[i] = sx >= from && sx < to ? s.Pixels[y * s.Width + sx] : 0;
      }
      // Pieces are a multiple of 8 pixels long, so each starts on a byte.
      PackRow(row, n, bits, out + x * bits / 8);
    }
  }
}

void PutImage(GraphState& g, int x, int y, const uint8_t* buffer, int mode) {
  if (mode != CopyPut) {
    g.Result = GrError;
    return;
  }
  Screen& s = g.screen;
  const long long w = buffer[0] | buffer[1] << 8;
  const long long h = buffer[2] | buffer[3] << 8;
  if (w == 0 || h == 0) return;
  // A block reaching past the right edge is dropped whole; one past the bottom is cut.
  if (x + w - 1 >= s.Width) return;
  const int bits = PixelBits(g);
  const long long rowBytes = RowBytes(w, bits);
  const long long first = std::max(0LL, -static_cast<long long>(x));
  const long long r0 = std::max(0LL, -static_cast<long long>(y));
  const long long r1 = std::min(h, static_cast<long long>(s.Height) - y);
  if (first >= w) return;
  for (long long r = r0; r < r1; ++r) {
    UnpackRow(buffer + ImageHeaderBytes + r * rowBytes, first, w - first, bits,
              s.Pixels + (y + r) * s.Width + x + first);
  }
}

void ClearDevice(GraphState& g) {
  std::memset(g.screen.Pixels, 0, g.screen.Capacity);
  g.X = 0;
  g.Y = 0;
}
