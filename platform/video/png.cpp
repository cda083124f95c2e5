// The PNG writer: the framebuffer mapped through its palette and handed to libpng one
// RGB row at a time. Pictures are mostly flat colour and repeated rows, so every row is
// filtered against the one above and compressed at the fastest level: several times faster
// than adaptive filtering at the default level, for files not much larger.
// libpng's error jump stays inside this file.
#include "platform/video/png.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Compression = 1;

// One output row: at the screen's own size straight through the palette, else by the
// window's mapping rule.
void PictureRow(const Screen& s, int width, int height, int y, uint8_t* rgb) {
  if (width != s.Width || height != s.Height) {
    MapScreenRow(s, width, height, y, rgb);
    return;
  }
  const uint8_t* src = s.Pixels + static_cast<int64_t>(y) * s.Width;
  for (int x = 0; x < width; ++x, rgb += 3) {
    const uint8_t* c = s.Palette[src[x] & 15];
    rgb[0] = c[0];
    rgb[1] = c[1];
    rgb[2] = c[2];
  }
}

// Writes the PNG into an open file; false on any libpng error.
bool WritePng(FILE* file, const Screen& s, int width, int height, uint8_t* row) {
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
    PictureRow(s, width, height, y, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteSnapshot(const Screen& s, const char* hostPath, int width, int height) {
  if (width <= 0 || height <= 0) {
    width = s.Width;
    height = s.Height;
  }
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  std::string temp = std::string(hostPath) + ".tmp";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = WritePng(file, s, width, height, row.data());
  ok = std::fclose(file) == 0 && ok;
  if (ok && std::rename(temp.c_str(), hostPath) == 0) return true;
  std::remove(temp.c_str());
  return false;
}

void SnapshotName(int n, char* out, size_t size) {
  std::snprintf(out, size, "%04d.png", n);
}
