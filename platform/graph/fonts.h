// The kit's embedded fonts: the 8x8 bitmap font and the two stroked fonts, generated at
// build time from the installed font packages (see fonts.cmake). Private to the kit.
#pragma once

#include <cstdint>

// One point of a stroked glyph in font units, y growing downward; X == PenUp lifts the
// pen, so the point after it starts a new stroke.
struct StrokePoint {
  int8_t X, Y;
};
constexpr int PenUp = -128;

// A stroked glyph: its left and right bounds (the advance is Right - Left) and its points.
struct StrokeGlyph {
  int8_t Left, Right;
  uint16_t First, Count;  // into the font's Points
};

// A stroked font; its cell runs from Top (the tallest ascender) to Bottom (the lowest
// descender) over all glyphs.
struct StrokeFont {
  const StrokeGlyph* Glyphs;  // codes 32 to 126, in order
  const StrokePoint* Points;
  int Top, Bottom;
};

// The 8 rows of a bitmap glyph (bit 7 leftmost); nullptr for the codes below 32.
const uint8_t* BitmapGlyph(uint8_t code);
// Font 1 (Triplex) or 2 (small).
const StrokeFont& StrokedFont(int font);
// The glyph of a code, or nullptr when the font has none (every code outside 32-126).
const StrokeGlyph* StrokedGlyph(const StrokeFont& font, uint8_t code);
