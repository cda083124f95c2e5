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
// Not part of the test suite: run by tests/tools/dia-compare.
#include <png.h>

#include <cstdio>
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
  const int x0 = session->frame.OriginX - 1, y0 = session->frame.OriginY - 1;
  out.W = w;
  out.H = h;
  out.Cube.assign(static_cast<size_t>(w) * h, White);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = x0 + x, sy = y0 + y;
      if (sx < 0 || sy < 0 || sx >= s.Width || sy >= s.Height) continue;
      out.Cube[static_cast<size_t>(y) * w + x] = CubeOf(s.Palette[s.Pixels[sy * s.Width + sx]]);
    }
  return true;
}

// The share of a's ink pixels that have ink (sameColour: of their colour) in b within Reach.
double Share(const Image& a, const Image& b, bool sameColour) {
  long ink = 0, found = 0;
  for (int y = 0; y < a.H; ++y)
    for (int x = 0; x < a.W; ++x) {
      const uint8_t c = a.Cube[static_cast<size_t>(y) * a.W + x];
      if (c == White) continue;
      ++ink;
      bool hit = false;
      for (int dy = -Reach; dy <= Reach && !hit; ++dy)
        for (int dx = -Reach; dx <= Reach && !hit; ++dx) {
          const int u = x + dx, v = y + dy;
          if (u < 0 || v < 0 || u >= b.W || v >= b.H) continue;
          const uint8_t d = b.Cube[static_cast<size_t>(v) * b.W + u];
          hit = sameColour ? d == c : d != White;
        }
      found += hit;
    }
  return ink ? static_cast<double>(found) / ink : 1;
}

double Agreement(const Image& writer, const Image& other, bool sameColour) {
  const double p = Share(writer, other, sameColour), q = Share(other, writer, sameColour);
  return p + q > 0 ? 2 * p * q / (p + q) : 0;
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
