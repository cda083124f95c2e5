// Colours of complete rendering: a palette index is drawn in the RGB colour the current
// palette gives it at that moment, through the screen entry that shows that colour; the
// colour map (type 14) changes the palette for what is drawn after it, and the background
// (type 25) paints the picture's area in a palette colour.
#include "platform/graph/graph.h"
#include "wpg/complete/complete.h"

namespace {

constexpr uint32_t PaletteEntries = 256;
constexpr uint32_t CountLimit = 65535;  // a background count past this ends the record

struct Table {
  uint8_t Rgb[256][3] = {};
};

// The WPG default palette: the 16 PC colours, a grey ramp, nine hue wheels of 24 colours
// (three brightnesses at three saturations, each from five levels), then black; entry 96
// has its green dipped, as the writers' own table has it.
constexpr Table MakeDefaultColours() {
  constexpr uint8_t pc[16][3] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  constexpr uint8_t greys[16] = {0x00, 0x14, 0x20, 0x2C, 0x38, 0x45, 0x51, 0x61,
                                 0x71, 0x82, 0x92, 0xA2, 0xB6, 0xCB, 0xE3, 0xFF};
  constexpr uint8_t levels[9][5] = {{0x00, 0x41, 0x7D, 0xBE, 0xFF}, {0x7D, 0x9E, 0xBE, 0xDF, 0xFF},
                                    {0xB6, 0xC7, 0xDB, 0xEB, 0xFF}, {0x00, 0x1C, 0x38, 0x55, 0x71},
                                    {0x38, 0x45, 0x55, 0x61, 0x71}, {0x51, 0x59, 0x61, 0x69, 0x71},
                                    {0x00, 0x10, 0x20, 0x30, 0x41}, {0x20, 0x28, 0x30, 0x38, 0x41},
                                    {0x2C, 0x30, 0x34, 0x3C, 0x41}};
  // The level of red, green and blue of each colour of a wheel: blue to magenta, to red,
  // to yellow, to green, to cyan and back towards blue.
  constexpr uint8_t wheel[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  Table t;
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) {
      t.Rgb[i][c] = pc[i][c];
      t.Rgb[16 + i][c] = greys[i];
    }
  for (int b = 0; b < 9; ++b)
    for (int k = 0; k < 24; ++k)
      for (int c = 0; c < 3; ++c) t.Rgb[32 + 24 * b + k][c] = levels[b][wheel[k][c]];
  t.Rgb[96][1] = 0xDF;
  return t;
}

constexpr Table DefaultColours = MakeDefaultColours();

}  // namespace

void ResetCompletePalette(Palette& palette) {
  for (uint32_t i = 0; i < PaletteEntries; ++i)
    for (int c = 0; c < 3; ++c) palette.CurrentPalette[i][c] = DefaultColours.Rgb[i][c];
}

uint8_t ScreenColour(CompletePass& cp, int index) {
  if (index < 0 || index >= static_cast<int>(PaletteEntries)) return cp.state.Black;
  int16_t& known = cp.state.Screen[index];
  if (known < 0) {
    const uint8_t* e = cp.pass.palette.CurrentPalette[index];
    known = MatchColour(cp.pass.graph, e[0], e[1], e[2]);
  }
  return static_cast<uint8_t>(known);
}

void ForgetColours(CompletePass& cp, uint32_t first, uint32_t last) {
  for (uint32_t i = first; i <= last && i < PaletteEntries; ++i) cp.state.Screen[i] = -1;
}

// Entries up to index 255 are set exactly as given; the rest of the record is dropped.
void CompleteColourMap(CompletePass& cp) {
  const uint32_t start = RecordWord(cp);
  const uint32_t n = RecordWord(cp);
  for (uint32_t i = start; i < start + n && i < PaletteEntries; ++i) {
    uint8_t* e = cp.pass.palette.CurrentPalette[i];
    e[0] = RecordByte(cp);
    e[1] = RecordByte(cp);
    e[2] = RecordByte(cp);
    ForgetColours(cp, i, i);
  }
}

// As in classic: entries until their sizes reach the record's length, each colour entry
// painting the picture's area unless a bitmap has been drawn.
void CompleteBackground(CompletePass& cp) {
  const PictureFrame& f = cp.pass.frame;
  const uint32_t length = cp.pass.reader.RecordLength;
  uint32_t count = 0;
  do {
    const uint8_t tag = RecordByte(cp);
    if (tag == 0) {
      RecordWord(cp);
      const uint8_t c = RecordByte(cp);
      RecordByte(cp);
      count += 5;
      if (f.HasBitmap) continue;
      SetFillStyle(cp.pass.graph, SolidFill, ScreenColour(cp, c));
      Bar(cp.pass.graph, f.OriginX - 1, f.OriginY - 1, f.OriginX + f.PixelWidth + 1,
          f.OriginY + f.PixelHeight + 1);
    } else {
      const uint16_t m = RecordWord(cp);
      count += m + 3u;
      for (uint32_t i = 0; i < m && cp.state.RecordLeft > 0; ++i) RecordByte(cp);
    }
  } while (count < length && count <= CountLimit && cp.state.RecordLeft > 0);
}
