// The drawing state: the defaults every drawing pass starts from, the colour and the
// current position.
#include <cstring>

#include "platform/graph/graph.h"

// Puts the palette, colours, fill, line and text settings and position in GraphState back to their
// starting values; the adapter and MaxColour must already be set, as the palette and both default
// colours follow from them.
void GraphDefaults(GraphState& g) {
  LoadDefaultPalette(g);
  g.Colour = g.MaxColour;
  g.FillStyle = SolidFill;
  g.FillColour = g.MaxColour;
  std::memset(g.FillPattern, 0xFF, sizeof g.FillPattern);
  g.LineStyle = SolidLn;
  g.LinePattern = 0xFFFF;
  g.LineThickness = NormWidth;
  g.Font = DefaultFont;
  g.Direction = HorizDir;
  g.CharSize = 1;
  g.MulX = g.DivX = g.MulY = g.DivY = 1;
  g.HorizJustify = LeftText;
  g.VertJustify = TopText;
  g.X = 0;
  g.Y = 0;
}

// Takes the position as given, without clipping, so it may lie off the screen.
void MoveTo(GraphState& g, int x, int y) {
  g.X = x;
  g.Y = y;
}

int GetX(const GraphState& g) {
  return g.X;
}
int GetY(const GraphState& g) {
  return g.Y;
}

void SetColor(GraphState& g, int colour) {
  // A refused colour leaves the current one in force: with MaxColour 15, 16 is an error here, not
  // wrapped to 0 as ModeColour would.
  if (colour < 0 || colour > g.MaxColour) {
    g.Result = GrError;
    return;
  }
  g.Colour = colour;
}

int GetColor(const GraphState& g) {
  return g.Colour;
}
