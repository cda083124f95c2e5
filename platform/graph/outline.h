// Text in outline fonts, for complete rendering on the Svga screen: three embedded faces
// (serif, sans serif and fixed pitch, with the widths of the Times, Helvetica and Courier
// families) drawn through FreeType, unhinted and without anti-aliasing, so the pixels
// depend only on FreeType's version. FreeType gets a fixed arena when graphics mode is
// entered on the Svga screen, once for the run, and draws from it, so text allocates
// nothing from the heap.
#pragma once

#include <cstdint>

#include "platform/graph/graph.h"

enum class OutlineFace : uint8_t { Serif, Sans, Mono };

struct OutlineStyle {
  OutlineFace Face = OutlineFace::Sans;
  double Size = 16;    // the em, in pixels
  double Stretch = 1;  // horizontal scale of glyphs and advances, drawn within 1/64 to 64
  double Angle = 0;    // of the baseline, degrees counter-clockwise
  uint8_t Colour = 0;
};

// Sets up FreeType in its arena and opens the three faces, when that has not been done
// for this GraphState; false when it cannot (no text is then drawn).
bool StartOutlineFonts(GraphState& g);

// The advance of codes[0..n-1] (Unicode characters) along the baseline, in pixels; a
// character the face lacks advances as "?" does.
double OutlineWidth(GraphState& g, const OutlineStyle& style, const uint32_t* codes, uint32_t n);

// Draws codes[0..n-1] from the baseline point (x, y) along the turned baseline, each glyph
// in the style's colour, clipped to the screen; a character the face lacks is not drawn.
void DrawOutline(GraphState& g, const OutlineStyle& style, double x, double y,
                 const uint32_t* codes, uint32_t n);

// The Unicode character a code page 437 code shows.
uint32_t Cp437Code(uint8_t code);

// Arena bytes FreeType has held at most since it was set up, for tests and tuning.
size_t OutlineArenaPeak(const GraphState& g);
