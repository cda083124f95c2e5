// The PNG writer: the framebuffer mapped through its palette and handed to libpng one
// RGB row at a time. Pictures are mostly flat colour and repeated rows, so every row is
// filtered against the one above and compressed at the fastest level: several times faster
// than adaptive filtering at the default level, for files not much larger.
// libpng's error jump stays inside this file.
#include "platform/video/png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Compression = 1;

// One output row: a part of the screen at its own size straight through the palette, else
// the whole screen by the window's mapping rule.
void PictureRow(const Screen& s, const ScreenArea& a, int width, int height, int y, uint8_t* rgb) {
  if (width != a.Right - a.Left + 1 || height != a.Bottom - a.Top + 1) {
    MapScreenRow(s, width, height, y, rgb);
    return;
  }
  const uint8_t* src = s.Pixels + static_cast<int64_t>(a.Top + y) * s.Width + a.Left;
  const uint8_t mask = PaletteMask(s);
  for (int x = 0; x < width; ++x, rgb += 3) {
    const uint8_t* c = s.Palette[src[x] & mask];
    rgb[0] = c[0];
    rgb[1] = c[1];
    rgb[2] = c[2];
  }
}

// Writes the PNG into an open file; false on any libpng error.
bool WritePng(FILE* file, const Screen& s, const ScreenArea& a, int width, int height,
              uint8_t* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, Compression);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    PictureRow(s, a, width, height, y, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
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

// The PNG into an open file; false with errno set when it fails (EIO when libpng gave no
// system reason).
bool WriteOpen(const Screen& s, FILE* file, int width, int height, const ScreenArea* area) {
  ScreenArea a;
  if (!OutputShape(s, area, width, height, a)) {
    errno = EINVAL;
    return false;
  }
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  errno = 0;
  if (WritePng(file, s, a, width, height, row.data()) && std::fflush(file) == 0) return true;
  if (errno == 0) errno = EIO;
  return false;
}

}  // namespace

bool WriteSnapshot(const Screen& s, const char* hostPath, int width, int height,
                   const ScreenArea* area) {
  std::string temp = std::string(hostPath) + ".tmp";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = WriteOpen(s, file, width, height, area);
  int reason = errno;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  if (ok && std::rename(temp.c_str(), hostPath) == 0) return true;
  if (ok) reason = errno;
  std::remove(temp.c_str());
  errno = reason;
  return false;
}

bool WriteSnapshotTo(const Screen& s, FILE* file, int width, int height, const ScreenArea* area) {
  return WriteOpen(s, file, width, height, area);
}

void SnapshotName(int n, char* out, size_t size) {
  std::snprintf(out, size, "%04d.png", n);
}
