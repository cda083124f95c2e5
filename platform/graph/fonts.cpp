// Access to the generated font data.
#include "platform/graph/fonts.h"

#include "fontdata.h"

const uint8_t* BitmapGlyph(uint8_t code) {
  return code < 32 ? nullptr : BitmapFont[code];
}

// Any number other than 2, even 0, selects Triplex, so no call fails.
const StrokeFont& StrokedFont(int font) {
  return font == 2 ? SmallStrokes : TriplexStrokes;
}

// Glyphs starts at code 32, so code 65 reads entry 33.
const StrokeGlyph* StrokedGlyph(const StrokeFont& font, uint8_t code) {
  if (code < 32 || code > 126) return nullptr;
  return &font.Glyphs[code - 32];
}
