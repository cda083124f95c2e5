// The kit's drawing in floating-point screen coordinates, for complete rendering on the
// Svga screen: paths of straight pieces (with the arcs and cubic curves that build them),
// filled by the even-odd rule with a pattern whose clear bits leave the pixels beneath,
// and stroked with a round pen of any width and a dash pattern measured along the path.
// Pixel (i, j) is sampled at its centre, the point (i, j); everything is clipped to the
// screen, so any finite coordinate may be given. Nothing here allocates.
#pragma once

#include <cstdint>

#include "platform/graph/graph.h"

struct PathPoint {
  double X, Y;
};

// The most points a path holds: a 65535-point polygon closed, a full ellipse, or a curve's
// 65536 vertices, with room for a centre and a closing copy.
constexpr uint32_t MaxPathPoints = 65540;

// A fill: set bits of row y mod 8 (bit 7 for x mod 8 = 0) in Colour, clear bits untouched.
struct Brush {
  uint8_t Colour = 0;
  uint8_t Rows[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};

// A stroke: Width pixels across (1: the thin line, one pixel per step of its longer axis;
// more: a round pen), dashed by Pattern, bit 15 first, each bit covering Width pixels of
// length along the path.
struct Pen {
  uint8_t Colour = 0;
  int Width = 1;
  uint16_t Pattern = 0xFFFF;
};

// How far along its pattern a stroke has gone: the pixels of length drawn so far. A new
// phase starts the pattern afresh; strokes that share one continue it.
struct PenPhase {
  double Length = 0;
};

// The round pen's pixels not yet put on the screen: on each row of First..Last one span
// Left..Right (none when Right < Left), so that the pieces of a stroke that overlap on a
// row are filled once.
struct RowSpans {
  int32_t First = 0, Last = -1;
  int32_t Left[MaxSvgaSide], Right[MaxSvgaSide];
};

// Fixed storage of the path filler and the round pen, for paths of up to MaxPathPoints
// points. Large: create it once for the run.
struct PathStore {
  struct Edge {
    double X, Y, Slope;   // upper end and dx / dy
    int32_t Top, Bottom;  // the first and last screen rows whose centres it crosses
  };
  Edge Edges[MaxPathPoints];
  uint32_t Active[MaxPathPoints];
  double Crossings[MaxPathPoints];
  RowSpans Spans;
};

// Fills the closed path through count points (the last joins the first) by the even-odd
// rule: the pixels whose centres lie inside.
void FillPath(GraphState& g, PathStore& store, const PathPoint* points, uint32_t count,
              const Brush& brush);

// Strokes the path through count points, and back to the first when closed.
void StrokePath(GraphState& g, PathStore& store, const PathPoint* points, uint32_t count,
                bool closed, const Pen& pen, PenPhase& phase);

// Builders: each appends points to path[n..room - 1] and returns the new count, dropping
// what does not fit.
//
// The arc of an ellipse centred on (cx, cy), radii rx and ry along its own axes, turned
// counter-clockwise by rotation degrees (y up on the screen), from parametric angle start
// to end degrees counter-clockwise; flattened to within a quarter pixel.
uint32_t AddArc(PathPoint* path, uint32_t n, uint32_t room, double cx, double cy, double rx,
                double ry, double rotation, double start, double end);
// The cubic Bézier curve from p0 (already in the path) through the controls p1 and p2 to
// p3: at most MaxCurvePieces straight pieces, to within a quarter pixel.
constexpr int MaxCurvePieces = 64;
uint32_t AddCubic(PathPoint* path, uint32_t n, uint32_t room, PathPoint p0, PathPoint p1,
                  PathPoint p2, PathPoint p3);
