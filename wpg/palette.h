// CurrentPalette and the constant tables of colour: DefaultPalette, GreyPatterns and the
// brightness rule GreyIndex; the colour map (type 14) and background (type 25) handlers.
#pragma once

#include <cstdint>

struct Pass;

// Lives for the run; reset from DefaultPalette at every drawing pass.
struct Palette {
  uint8_t CurrentPalette[256][3] = {};
};

extern const uint8_t DefaultPalette[256][3];
extern const uint8_t GreyPatterns[11][8];

void ResetPalette(Palette& palette);  // CurrentPalette = DefaultPalette
int GreyIndex(const Palette& palette, uint8_t colour);
void LoadColourMap(Pass& pass);    // type 14
void PaintBackground(Pass& pass);  // type 25
