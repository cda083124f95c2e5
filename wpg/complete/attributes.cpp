// Line and fill attributes of complete rendering, kept as the records give them and
// turned into the kit's pen and brush when a shape is drawn (so a colour is looked up in
// the palette in force at that moment). Fill style 0 is hollow and line style 0 draws
// nothing; a pattern's clear bits leave what is beneath; a line is as wide as its record
// says, scaled by the frame.
#include <cmath>
#include <cstring>

#include "wpg/attributes.h"
#include "wpg/complete/complete.h"

namespace {

constexpr int HollowFill = 0;
constexpr int NoLine = 0;

}  // namespace

void CompleteFill(CompletePass& cp) {
  int style = RecordByte(cp);
  const int colour = RecordByte(cp);
  if (style >= FillStyleCount) style = 1;
  cp.state.FillStyle = style;
  cp.state.FillColour = colour;
}

void CompleteLine(CompletePass& cp) {
  int style = RecordByte(cp);
  const int colour = RecordByte(cp);
  const uint16_t width = RecordWord(cp);
  if (style >= LineStyleCount) style = 1;
  cp.state.LineStyle = style;
  cp.state.LineColour = colour;
  cp.state.DrawColour = colour;
  // Width 0 is the thinnest line there is, one pixel.
  const double pixels = std::round(width / cp.pass.frame.ScaleX);
  cp.state.LineWidth = pixels >= 1 ? static_cast<int>(std::fmin(pixels, 1 << 20)) : 1;
}

bool CurrentBrush(CompletePass& cp, Brush& brush) {
  if (cp.state.FillStyle == HollowFill) return false;
  brush.Colour = ScreenColour(cp, cp.state.FillColour);
  std::memcpy(brush.Rows, FillPatterns[cp.state.FillStyle], sizeof brush.Rows);
  return true;
}

bool CurrentPen(CompletePass& cp, Pen& pen) {
  if (cp.state.LineStyle == NoLine) return false;
  pen.Colour = ScreenColour(cp, cp.state.LineColour);
  pen.Width = cp.state.LineWidth;
  pen.Pattern = LinePatterns[cp.state.LineStyle];
  return true;
}

void DrawShape(CompletePass& cp, uint32_t n, bool fill, bool closed) {
  GraphState& g = cp.pass.graph;
  Brush brush;
  if (fill && CurrentBrush(cp, brush)) FillPath(g, cp.store.Paths, cp.store.Path, n, brush);
  Pen pen;
  PenPhase phase;
  if (CurrentPen(cp, pen)) StrokePath(g, cp.store.Paths, cp.store.Path, n, closed, pen, phase);
}
