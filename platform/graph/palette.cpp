// The display palette: what each pixel value shows. Changing an entry changes what is
// already on the screen, since the screen holds palette indices.
#include <cstring>

#include "platform/graph/graph.h"

namespace {

constexpr uint8_t PcColours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

constexpr int LastEntry = 255;  // Svga: white, as 0 is black

// A 6-bit DAC component widened to 8 bits so that 63 shows as 255.
uint8_t Widen(int v) {
  v &= 63;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

}  // namespace

void LoadDefaultPalette(GraphState& g) {
  if (g.screen.Adapter == Adapter::Svga) {
    std::memset(g.screen.Palette, 0, sizeof g.screen.Palette);
    std::memset(g.screen.Palette[LastEntry], 0xFF, 3);
    g.NextColour = 1;
    return;
  }
  if (g.MaxColour == 1) {
    // Two-colour modes: 0 is black, every other value lights the pixel.
    std::memset(g.screen.Palette, 0xFF, sizeof g.screen.Palette);
    std::memset(g.screen.Palette[0], 0, 3);
    return;
  }
  std::memcpy(g.screen.Palette, PcColours, sizeof PcColours);
}

uint8_t MatchColour(GraphState& g, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t(*p)[3] = g.screen.Palette;
  auto same = [&](int i) { return p[i][0] == red && p[i][1] == green && p[i][2] == blue; };
  if (same(0)) return 0;
  if (same(LastEntry)) return LastEntry;
  for (int i = 1; i < g.NextColour; ++i)
    if (same(i)) return static_cast<uint8_t>(i);
  if (g.NextColour < LastEntry) {
    const int i = g.NextColour++;
    p[i][0] = red;
    p[i][1] = green;
    p[i][2] = blue;
    return static_cast<uint8_t>(i);
  }
  int best = 0;
  long best2 = -1;
  for (int i = 0; i <= LastEntry; ++i) {
    const long dr = p[i][0] - red, dg = p[i][1] - green, db = p[i][2] - blue;
    const long d2 = dr * dr + dg * dg + db * db;
    if (best2 < 0 || d2 < best2) {
      best = i;
      best2 = d2;
    }
  }
  return static_cast<uint8_t>(best);
}

void SetRGBPalette(GraphState& g, int index, int red, int green, int blue) {
  if (g.MaxColour == 1 || g.MaxColour == 255 || index < 0 || index > 15) return;
  g.screen.Palette[index][0] = Widen(red);
  g.screen.Palette[index][1] = Widen(green);
  g.screen.Palette[index][2] = Widen(blue);
}
