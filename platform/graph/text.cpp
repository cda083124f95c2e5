// Graphics text: the text settings, the metrics and drawing of the 8x8 bitmap font and of
// the two stroked fonts.
//
// Stroked metrics. A font's cell height H runs from its tallest ascender to its lowest
// descender over all its glyphs, in font units; a glyph's advance is its right bound minus
// its left bound, as the Hershey data give them. One factor k = 30 / H(Triplex) turns font
// units into pixels for both fonts, so that the Triplex cell is 30 pixels high at size 4
// and ratio 1/1. At size s and ratio mx/dx, my/dy a length of u font units across is
// round(u * k * mx/dx * s/4) pixels, and down round(u * k * my/dy * s/4); TextWidth rounds
// once on the sum of the advances. A code without a glyph (CR among them) advances 0.
//
// Glyph placement. The pen starts at the text's left edge; a glyph's left bound sits on
// the pen, and each point lies at round((pen + x - left) * kx) across from the left edge.
// Vertically, a point lies round((y - top) * ky) below the cell's top; top justification
// puts the cell's top (the ascender line) on the given row, bottom justification puts the
// top TextHeight rows higher, so that the descender line falls on the given row. The bitmap font
// works the same way on its 8n x 8n cells: top puts the first row of the cell at y,
// bottom the last row.
#include <algorithm>

#include "platform/graph/fonts.h"
#include "platform/graph/graph.h"
#include "platform/graph/raster.h"

namespace {

constexpr int TriplexCellPixels = 30;  // the Triplex cell height at size 4, ratio 1/1
constexpr int MaxCharSize = 10;

// num / den rounded to the nearest, halves away from zero; den > 0.
int64_t RoundDiv(int64_t num, int64_t den) {
  return num >= 0 ? (2 * num + den) / (2 * den) : -((2 * -num + den) / (2 * den));
}

int TriplexHeight() {
  const StrokeFont& t = StrokedFont(TriplexFont);
  return t.Bottom - t.Top;
}

// Pixels for u font units across (mul/div the x ratio) or down (the y ratio).
int64_t Scale(const GraphState& g, int64_t u, int mul, int div) {
  return RoundDiv(u * TriplexCellPixels * mul * g.CharSize, int64_t{TriplexHeight()} * div * 4);
}

bool Stroked(const GraphState& g) {
  return g.Font == TriplexFont || g.Font == SmallFont;
}

void DrawBitmapText(GraphState& g, int x, int y, const uint8_t* text, int length) {
  const int n = g.CharSize;
  const uint8_t colour = ModeColour(g, g.Colour);
  for (int i = 0; i < length; ++i) {
    const uint8_t* rows = BitmapGlyph(text[i]);
    if (rows == nullptr) continue;  // no glyph, no advance
    for (int r = 0; r < 8 * n; ++r) {
      uint8_t bits = rows[r / n];
      for (int c = 0; c < 8 * n; ++c) {
        if (bits & (0x80 >> (c / n))) PlotPixel(g.screen, x + c, y + r, colour);
      }
    }
    x += 8 * n;
  }
}

// Points are placed from the cell's top; bottom and centre justification move the whole
// text up by the cell height (or half of it), so they only shift the same drawing.
void DrawStrokedText(GraphState& g, int x, int y, const uint8_t* text, int length) {
  const StrokeFont& f = StrokedFont(g.Font);
  const uint8_t colour = ModeColour(g, g.Colour);
  int height = TextHeight(g, "", 0);
  if (g.VertJustify == BottomText) y -= height;
  if (g.VertJustify == CenterText) y -= height / 2;
  int64_t pen = 0;
  for (int i = 0; i < length; ++i) {
    const StrokeGlyph* glyph = StrokedGlyph(f, text[i]);
    if (glyph == nullptr) continue;
    const StrokePoint* p = f.Points + glyph->First;
    int lastX = 0, lastY = 0;
    bool down = false;
    for (int j = 0; j < glyph->Count; ++j) {
      if (p[j].X == PenUp) {
        down = false;
        continue;
      }
      int px = x + static_cast<int>(Scale(g, pen + p[j].X - glyph->Left, g.MulX, g.DivX));
      int py = y + static_cast<int>(Scale(g, p[j].Y - f.Top, g.MulY, g.DivY));
      if (down) SolidThinLine(g, lastX, lastY, px, py, colour);
      lastX = px;
      lastY = py;
      down = true;
    }
    pen += glyph->Right - glyph->Left;
  }
}

}  // namespace

void SetTextStyle(GraphState& g, int font, int direction, int size) {
  if (direction != HorizDir) {
    g.Result = GrError;
    return;
  }
  g.MulX = g.DivX = g.MulY = g.DivY = 1;
  g.Direction = HorizDir;
  bool known = font == DefaultFont || font == TriplexFont || font == SmallFont;
  if (!known || (font == TriplexFont && !g.Registered[static_cast<int>(BuiltIn::TriplexFont)])) {
    // A font that cannot be loaded leaves the default font at size 1.
    g.Font = DefaultFont;
    g.CharSize = 1;
    g.Result = known ? GrFontNotFound : GrInvalidFontNum;
    return;
  }
  g.Font = font;
  g.CharSize = std::clamp(size, 1, MaxCharSize);
}

void SetUserCharSize(GraphState& g, int multX, int divX, int multY, int divY) {
  if (multX < 0 || multY < 0 || divX <= 0 || divY <= 0) return;
  if (multX > g.MaxX || divX > g.MaxX || multY > g.MaxY || divY > g.MaxY) return;
  g.MulX = multX;
  g.DivX = divX;
  g.MulY = multY;
  g.DivY = divY;
}

void SetTextJustify(GraphState& g, int horiz, int vert) {
  if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
    g.Result = GrError;
    return;
  }
  g.HorizJustify = horiz;
  g.VertJustify = vert;
}

int TextWidth(const GraphState& g, const char* text, int length) {
  const uint8_t* t = reinterpret_cast<const uint8_t*>(text);
  int64_t units = 0;
  if (!Stroked(g)) {
    for (int i = 0; i < length; ++i) units += BitmapGlyph(t[i]) ? 8 : 0;
    return static_cast<int>(units * g.CharSize);
  }
  const StrokeFont& f = StrokedFont(g.Font);
  for (int i = 0; i < length; ++i) {
    if (const StrokeGlyph* glyph = StrokedGlyph(f, t[i])) units += glyph->Right - glyph->Left;
  }
  return static_cast<int>(Scale(g, units, g.MulX, g.DivX));
}

int TextHeight(const GraphState& g, const char*, int) {
  if (!Stroked(g)) return 8 * g.CharSize;
  const StrokeFont& f = StrokedFont(g.Font);
  return static_cast<int>(Scale(g, f.Bottom - f.Top, g.MulY, g.DivY));
}

void OutTextXY(GraphState& g, int x, int y, const char* text, int length) {
  if (length <= 0) return;
  const uint8_t* t = reinterpret_cast<const uint8_t*>(text);
  int width = TextWidth(g, text, length);
  if (g.HorizJustify == CenterText) x -= width / 2;
  if (g.HorizJustify == RightText) x -= width;
  if (Stroked(g)) {
    DrawStrokedText(g, x, y, t, length);
    return;
  }
  int height = 8 * g.CharSize;
  if (g.VertJustify == BottomText) y -= height - 1;
  if (g.VertJustify == CenterText) y -= height / 2;
  DrawBitmapText(g, x, y, t, length);
}

void OutText(GraphState& g, const char* text, int length) {
  OutTextXY(g, g.X, g.Y, text, length);
  if (g.HorizJustify == LeftText && g.Direction == HorizDir) g.X += TextWidth(g, text, length);
}
