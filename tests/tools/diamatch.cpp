// Measures how well renderings of a WPG picture agree with the PNG that the picture's
// writer drew of the same drawing: complete rendering (drawn here, in the writer's frame)
// and, when given, a peer's PNG of the same size as the writer's. For each it prints the
// agreement on where ink is and on its colours, both as the harmonic mean of two shares:
// the writer's ink pixels that have ink (of the same colour) within Reach pixels in the
// rendering, and the rendering's ink pixels that have such ink in the writer's PNG.
// Colours are compared through a 6 x 6 x 6 cube, each component rounded down, as the
// writer rounds colours when it writes WPG; ink is any pixel whose cube colour is not white.
//
// The writer's PNG holds the drawing from one pixel in at its top left corner, W x H
// pixels in all; complete rendering draws the picture on a screen of W + 20 by H + 20
// pixels, whose frame then puts the picture's area on the same pixels.
//
// Usage: diamatch WRITER.png PICTURE.wpg [PEER.png]   prints: ink colour [peerInk peerColour]
// With DIAMATCH_DIFF=FILE.png it also writes where the rendering and the writer disagree.
// Not part of the test suite: run by tests/tools/dia-compare.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/graph/graph.h"
#include "wpg/session.h"

namespace {

constexpr int Reach = 2;  // pixels
constexpr int Margin = 10;

struct Image {
  int W = 0, H = 0;
  std::vector<uint8_t> Cube;  // one cube colour (0 to 215) a pixel; White for white
};
constexpr uint8_t White = 215;

uint8_t CubeOf(const uint8_t* rgb) {
  auto level = [](uint8_t v) { return v * 5 / 255; };
  return static_cast<uint8_t>(level(rgb[0]) * 36 + level(rgb[1]) * 6 + level(rgb[2]));
}

// A PNG composed over white; false when it cannot be read.
bool ReadPng(const char* path, Image& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, rgb.data(), 0, nullptr)) return false;
  out.W = static_cast<int>(image.width);
  out.H = static_cast<int>(image.height);
  out.Cube.resize(static_cast<size_t>(out.W) * out.H);
  for (size_t i = 0; i < out.Cube.size(); ++i) out.Cube[i] = CubeOf(&rgb[i * 3]);
  return true;
}

// Complete rendering of the picture in the writer's frame: W x H pixels from one pixel
// before the picture's area.
bool Render(const char* path, int w, int h, Image& out) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  auto g = std::make_unique<GraphState>();
  SelectSvga(*g, w + 2 * Margin, h + 2 * Margin);
  InitHeadlessGraph(*g, Adapter::Svga);
  auto session = std::make_unique<Session>();
  std::vector<uint8_t> buffer(FullBufferSize);
  UseBuffer(*session, buffer.data(), FullBufferSize);
  UseComplete(*session);
  TakeAspect(*session, *g);
  ByteFile file;
  OpenMemoryFile(bytes.data(), bytes.size(), file);
  if (!StartFile(*session, file)) return false;
  const bool drawn = DrawPass(*session, *g, PassOptions{.Render = RenderMode::Complete});
  EndFile(*session);
  if (!drawn) return false;
  const Screen& s = g->screen;
  const PictureFrame& f = session->frame;
  const int x0 = f.OriginX - 1, y0 = f.OriginY - 1;
  // Outside the paper (the picture area's bar) lies the screen's background, which the
  // writer's PNG does not have: it reads as white, like the PNG's own margin.
  const int x1 = std::min<int>(s.Width - 1, f.OriginX + f.PixelWidth + 1);
  const int y1 = std::min<int>(s.Height - 1, f.OriginY + f.PixelHeight + 1);
  out.W = w;
  out.H = h;
  out.Cube.assign(static_cast<size_t>(w) * h, White);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = x0 + x, sy = y0 + y;
      if (sx < 0 || sy < 0 || sx > x1 || sy > y1) continue;
      out.Cube[static_cast<size_t>(y) * w + x] = CubeOf(s.Palette[s.Pixels[sy * s.Width + sx]]);
    }
  return true;
}

// True when b has ink (sameColour: of colour c) within Reach of (x, y).
bool InkNear(const Image& b, int x, int y, bool sameColour, uint8_t c) {
  for (int dy = -Reach; dy <= Reach; ++dy)
    for (int dx = -Reach; dx <= Reach; ++dx) {
      const int u = x + dx, v = y + dy;
      if (u < 0 || v < 0 || u >= b.W || v >= b.H) continue;
      const uint8_t d = b.Cube[static_cast<size_t>(v) * b.W + u];
      if (sameColour ? d == c : d != White) return true;
    }
  return false;
}

// The share of a's ink pixels that have ink (sameColour: of their colour) in b within Reach.
double Share(const Image& a, const Image& b, bool sameColour) {
  long ink = 0, found = 0;
  for (int y = 0; y < a.H; ++y)
    for (int x = 0; x < a.W; ++x) {
      const uint8_t c = a.Cube[static_cast<size_t>(y) * a.W + x];
      if (c == White) continue;
      ++ink;
      found += InkNear(b, x, y, sameColour, c);
    }
  return ink ? static_cast<double>(found) / ink : 1;
}

double Agreement(const Image& writer, const Image& other, bool sameColour) {
  const double p = Share(writer, other, sameColour), q = Share(other, writer, sameColour);
  return p + q > 0 ? 2 * p * q / (p + q) : 0;
}

// A picture of where the two disagree: grey where both have ink, red where only the
// writer has ink (dark red: none within Reach), blue where only the rendering has it.
void WriteDiff(const char* path, const Image& writer, const Image& ours) {
  std::vector<uint8_t> rgb(static_cast<size_t>(writer.W) * writer.H * 3, 255);
  for (int y = 0; y < writer.H; ++y)
    for (int x = 0; x < writer.W; ++x) {
      const size_t i = static_cast<size_t>(y) * writer.W + x;
      const bool a = writer.Cube[i] != White, b = ours.Cube[i] != White;
      uint8_t* p = &rgb[i * 3];
      if (a && b) {
        p[0] = p[1] = p[2] = 160;
      } else if (a) {
        const bool n = InkNear(ours, x, y, false, 0);
        p[0] = n ? 255 : 140, p[1] = n ? 170 : 0, p[2] = n ? 170 : 0;
      } else if (b) {
        const bool n = InkNear(writer, x, y, false, 0);
        p[0] = n ? 170 : 0, p[1] = n ? 170 : 0, p[2] = n ? 255 : 140;
      }
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(writer.W);
  image.height = static_cast<png_uint_32>(writer.H);
  image.format = PNG_FORMAT_RGB;
  png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: diamatch WRITER.png PICTURE.wpg [PEER.png]\n");
    return 2;
  }
  Image writer, ours, peer;
  if (!ReadPng(argv[1], writer)) {
    std::fprintf(stderr, "diamatch: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!Render(argv[2], writer.W, writer.H, ours)) {
    std::fprintf(stderr, "diamatch: cannot draw %s\n", argv[2]);
    return 1;
  }
  std::printf("%.4f %.4f", Agreement(writer, ours, false), Agreement(writer, ours, true));
  if (const char* diff = std::getenv("DIAMATCH_DIFF")) WriteDiff(diff, writer, ours);
  if (argc == 4) {
    if (!ReadPng(argv[3], peer) || peer.W != writer.W || peer.H != writer.H) {
      std::printf(" 0 0\n");
      return 0;
    }
    std::printf(" %.4f %.4f", Agreement(writer, peer, false), Agreement(writer, peer, true));
  }
  std::printf("\n");
  return 0;
}
