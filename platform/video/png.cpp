// The PNG writer. The screen holds palette indices, so the file is a palette PNG whose
// rows are packed straight from the framebuffer at the depth of the mode's colours, with
// no filter, and the image data is compressed in one call by libdeflate at its fastest
// level. Measured on the sample and benchmark pictures, that beat every libpng setting
// tried (filter none or up; zlib level 1 or 2, Z_RLE, Z_FILTERED) by 20 to 40 percent
// with files as small or smaller; filter up made files larger and slower here. The file
// is assembled in memory and written with one call.
#include "platform/video/png.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/video/pack.h"

namespace {

constexpr int Level = 1;
constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t PaletteType = 3;
constexpr size_t ChunkBytes = 12;  // length, type and CRC around a chunk's data
constexpr size_t HeaderData = 13;

void Put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// Finishes the chunk whose data of n bytes follows its 8-byte head at p: its length, type
// and CRC. Returns where the next chunk starts.
uint8_t* EndChunk(uint8_t* p, const char* type, size_t n) {
  Put32(p, static_cast<uint32_t>(n));
  std::memcpy(p + 4, type, 4);
  Put32(p + 8 + n, libdeflate_crc32(0, p + 4, n + 4));
  return p + ChunkBytes + n;
}

// Makes buffer hold at least n bytes, keeping nothing; new bytes are not cleared, so pages
// the writer never reaches are never touched.
bool Reserve(std::unique_ptr<uint8_t[]>& buffer, size_t& size, size_t n) {
  if (size >= n) return true;
  buffer.reset(new (std::nothrow) uint8_t[n]);
  size = buffer ? n : 0;
  return buffer != nullptr;
}

int DepthFor(int entries) {
  if (entries <= 2) return 1;
  if (entries <= 4) return 2;
  if (entries <= 16) return 4;
  return 8;
}

// The part to write and the output size: a given part at its own size (cut to the
// screen), else the whole screen at the given size or its own. False for an empty part.
bool OutputShape(const Screen& s, const ScreenArea* area, int& width, int& height, ScreenArea& a) {
  a = {0, 0, s.Width - 1, s.Height - 1};
  if (area != nullptr) {
    a.Left = std::max(area->Left, 0);
    a.Top = std::max(area->Top, 0);
    a.Right = std::min(area->Right, s.Width - 1);
    a.Bottom = std::min(area->Bottom, s.Height - 1);
    if (a.Right < a.Left || a.Bottom < a.Top) return false;
    width = a.Right - a.Left + 1;
    height = a.Bottom - a.Top + 1;
  } else if (width <= 0 || height <= 0) {
    width = s.Width;
    height = s.Height;
  }
  return true;
}

// The image data before compression: every row's filter byte (none) and its pixels,
// packed from the part a of the screen mapped onto width x height: output pixel (x, y)
// shows part pixel (x * its width / width, y * its height / height). Rows that show the
// same screen row are copied from the one before.
void PackImage(PngWriter& w, const Screen& s, const ScreenArea& a, int width, int height,
               int bits) {
  const int partW = a.Right - a.Left + 1, partH = a.Bottom - a.Top + 1;
  const size_t rowBytes = (static_cast<size_t>(width) * bits + 7) / 8;
  uint8_t* out = w.Rows.get();
  int64_t previous = -1;
  for (int y = 0; y < height; ++y, out += rowBytes + 1) {
    const int64_t sy = a.Top + static_cast<int64_t>(y) * partH / height;
    out[0] = 0;
    if (sy == previous) {
      std::memcpy(out + 1, out - rowBytes, rowBytes);
      continue;
    }
    previous = sy;
    const uint8_t* src = s.Pixels + sy * s.Width + a.Left;
    if (width != partW) {
      uint8_t* line = w.Line.get();
      for (int x = 0; x < width; ++x) line[x] = src[static_cast<int64_t>(x) * partW / width];
      src = line;
    }
    PackPixels(src, width, bits, out + 1);
  }
}

// The whole file in w.File; its length, or 0 when memory for it cannot be had.
size_t EncodePng(PngWriter& w, const Screen& s, const ScreenArea& a, int width, int height) {
  const int entries = s.PaletteSize < 2 ? 2 : s.PaletteSize > 256 ? 256 : s.PaletteSize;
  const int bits = DepthFor(entries);
  const size_t raw =
      static_cast<size_t>(height) * ((static_cast<size_t>(width) * bits + 7) / 8 + 1);
  if (w.Compressor == nullptr) w.Compressor = libdeflate_alloc_compressor(Level);
  if (w.Compressor == nullptr || !Reserve(w.Rows, w.RowsSize, raw) ||
      !Reserve(w.Line, w.LineSize, static_cast<size_t>(width))) {
    return 0;
  }
  PackImage(w, s, a, width, height, bits);

  const size_t paletteBytes = 3 * static_cast<size_t>(entries);
  const size_t head = sizeof Signature + ChunkBytes + HeaderData + ChunkBytes + paletteBytes + 8;
  const size_t bound = libdeflate_zlib_compress_bound(w.Compressor, raw);
  if (!Reserve(w.File, w.FileSize, head + bound + 4 + ChunkBytes)) return 0;
  uint8_t* p = w.File.get();
  std::memcpy(p, Signature, sizeof Signature);
  p += sizeof Signature;

  uint8_t* ihdr = p + 8;
  Put32(ihdr, static_cast<uint32_t>(width));
  Put32(ihdr + 4, static_cast<uint32_t>(height));
  ihdr[8] = static_cast<uint8_t>(bits);
  ihdr[9] = PaletteType;
  ihdr[10] = ihdr[11] = ihdr[12] = 0;  // deflate, adaptive filtering, no interlace
  p = EndChunk(p, "IHDR", HeaderData);

  std::memcpy(p + 8, s.Palette, paletteBytes);  // entries in index order, RGB each
  p = EndChunk(p, "PLTE", paletteBytes);

  const size_t packed = libdeflate_zlib_compress(w.Compressor, w.Rows.get(), raw, p + 8, bound);
  if (packed == 0) return 0;
  p = EndChunk(p, "IDAT", packed);
  p = EndChunk(p, "IEND", 0);
  return static_cast<size_t>(p - w.File.get());
}

// The PNG in w.File; its length, or 0 with errno set when there is none.
size_t MakePng(PngWriter& w, const Screen& s, int width, int height, const ScreenArea* area) {
  ScreenArea a;
  if (!OutputShape(s, area, width, height, a)) {
    errno = EINVAL;
    return 0;
  }
  const size_t n = EncodePng(w, s, a, width, height);
  if (n == 0) errno = ENOMEM;
  return n;
}

bool WriteAll(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    const ssize_t done = write(fd, data, n);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return false;
    if (done == 0) {
      errno = EIO;
      return false;
    }
    data += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

// The temporary name beside hostPath: its own name and ".tmp", the name cut short where
// both would not fit in one folder entry.
std::string TemporaryName(const char* hostPath) {
  constexpr char Suffix[] = ".tmp";
  constexpr size_t Room = NAME_MAX - (sizeof Suffix - 1);
  std::string temp = hostPath;
  const size_t slash = temp.rfind('/');
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  if (temp.size() - name > Room) temp.resize(name + Room);
  return temp + Suffix;
}

}  // namespace

PngWriter::~PngWriter() {
  libdeflate_free_compressor(Compressor);
}

bool WriteSnapshot(PngWriter& w, const Screen& s, const char* hostPath, int width, int height,
                   const ScreenArea* area) {
  const size_t n = MakePng(w, s, width, height, area);
  if (n == 0) return false;
  const std::string temp = TemporaryName(hostPath);
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, w.File.get(), n);
  int reason = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  if (ok && std::rename(temp.c_str(), hostPath) == 0) return true;
  if (ok) reason = errno;
  std::remove(temp.c_str());
  errno = reason;
  return false;
}

bool WriteSnapshotTo(PngWriter& w, const Screen& s, FILE* file, int width, int height,
                     const ScreenArea* area) {
  const size_t n = MakePng(w, s, width, height, area);
  if (n == 0) return false;
  errno = 0;
  if (std::fwrite(w.File.get(), 1, n, file) == n && std::fflush(file) == 0) return true;
  if (errno == 0) errno = EIO;
  return false;
}

void SnapshotName(int n, char* out, size_t size) {
  std::snprintf(out, size, "%04d.png", n);
}
