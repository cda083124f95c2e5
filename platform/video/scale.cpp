// How a screen maps onto a larger picture: the window's scaling rule and the nearest-pixel
// mapping through the palette, shared by the window back end and the snapshot writer.
#include <algorithm>

#include "platform/video/screen.h"

void BaseSize(Adapter adapter, int& w, int& h) {
  w = adapter == Adapter::Herc ? 720 : 640;
  h = adapter == Adapter::Herc ? 540 : 480;
}

ViewArea ScaleArea(int ww, int wh, Adapter adapter) {
  int bw, bh;
  BaseSize(adapter, bw, bh);
  ww = std::max(ww, 0);
  wh = std::max(wh, 0);
  int k = std::min(ww / bw, wh / bh);
  int w, h;
  if (k >= 1) {
    w = k * bw;
    h = k * bh;
  } else {
    w = std::min(ww, wh * 4 / 3);
    h = w * 3 / 4;
  }
  return ViewArea{(ww - w) / 2, (wh - h) / 2, w, h};
}

void MapScreenRow(const Screen& s, int w, int h, int y, uint8_t* rgb) {
  const uint8_t* src = s.Pixels + static_cast<int64_t>(y) * s.Height / h * s.Width;
  const uint8_t mask = PaletteMask(s);
  for (int x = 0; x < w; ++x) {
    const uint8_t* c = s.Palette[src[static_cast<int64_t>(x) * s.Width / w] & mask];
    rgb[0] = c[0];
    rgb[1] = c[1];
    rgb[2] = c[2];
    rgb += 3;
  }
}

void MapScreenRgb(const Screen& s, int w, int h, uint8_t* rgb, int pitch) {
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) MapScreenRow(s, w, h, y, rgb + static_cast<int64_t>(y) * pitch);
}
