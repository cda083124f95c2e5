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

// A 6-bit DAC component widened to 8 bits so that 63 shows as 255.
uint8_t Widen(int v) {
  v &= 63;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

}  // namespace

void LoadDefaultPalette(GraphState& g) {
  if (g.MaxColour == 1) {
    // Two-colour modes: 0 is black, every other value lights the pixel.
    std::memset(g.screen.Palette, 0xFF, sizeof g.screen.Palette);
    std::memset(g.screen.Palette[0], 0, 3);
    return;
  }
  std::memcpy(g.screen.Palette, PcColours, sizeof PcColours);
}

void SetRGBPalette(GraphState& g, int index, int red, int green, int blue) {
  if (g.MaxColour == 1 || index < 0 || index > 15) return;
  g.screen.Palette[index][0] = Widen(red);
  g.screen.Palette[index][1] = Widen(green);
  g.screen.Palette[index][2] = Widen(blue);
}
