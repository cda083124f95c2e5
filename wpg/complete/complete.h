// Complete rendering: every WPG 1.0 record drawn as its writer meant it, on the Svga screen
// (square pixels, 256 colours), beside the classic pass and sharing its reader, frame and
// palette. Each handler reads at most its record's length, data missing from a short
// record reads as 0, and the next record always starts at the record's data plus its
// length. Points map linearly without rounding; colours are the RGB of the current
// palette when they are drawn.
#pragma once

#include <cstdint>

#include "platform/graph/paths.h"
#include "wpg/pass.h"

constexpr uint32_t MaxCompleteText = 65535;   // text bytes a record can hold
constexpr uint32_t MaxBitmapRow = 65535 + 7;  // a row's pixels with its last byte's padding

// Fixed storage of complete rendering. Taken once for the run when complete rendering is
// chosen, so a pass allocates nothing; large, so never on the stack.
struct CompleteStore {
  PathStore Paths;
  PathPoint Path[MaxPathPoints];
  uint8_t Text[MaxCompleteText];
  uint32_t Codes[MaxCompleteText];  // the characters of a decoded text
  uint8_t Rows[2][MaxBitmapRow];    // a bitmap's row being decoded and the one before
};

// The text attributes of type 13, in WPG units and degrees.
struct TextStyle {
  uint16_t Width = 0;
  uint16_t Height = 200;  // 12 points until a text attributes record says otherwise
  uint16_t Font = 0x1150;
  uint8_t Align = 0;  // 0 left, 1 centre, else right
  uint8_t Colour = 0;
  int16_t Angle = 0;
  bool Black = true;  // no text attributes record yet: black whatever the palette says
};

// The drawing state of one complete pass.
struct CompleteState {
  uint32_t RecordLeft = 0;  // bytes of the current record not read yet
  // Line and fill attributes as the records give them; before the first of each, solid
  // and black (a colour of -1).
  int LineStyle = 1, LineColour = -1, LineWidth = 1;  // width in pixels
  int FillStyle = 1, FillColour = -1;
  // The colour a fixed text (26) is drawn in, as in classic: the last one set by a line
  // attributes record or by a fitted text's (24) colour codes.
  int DrawColour = -1;
  TextStyle Text;
  // The screen colour of each palette index, worked out on first use; -1 when not yet.
  int16_t Screen[256];
  uint8_t Black = 0, White = 0;
};

struct CompletePass {
  Pass& pass;
  CompleteStore& store;
  CompleteState state;
};

// A complete drawing pass after GraphDefaults and ClearDevice on the Svga screen: as
// DrawPicture, with the caption in white, the picture's area painted white as paper, and
// the records through the complete handlers. False when the first record is not a Start
// record.
bool DrawCompletePicture(Pass& pass, CompleteStore& store);

// Routes one record to its complete handler; types without one are passed over.
void DispatchComplete(CompletePass& cp, uint8_t type);

// Reading within the record: past RecordLeft, or past the end of the file, a byte is 0.
uint8_t RecordByte(CompletePass& cp);
uint16_t RecordWord(CompletePass& cp);
// A point of two words (signed or not) mapped through the frame without rounding.
PathPoint RecordPoint(CompletePass& cp, bool isSigned);
// A size or a pair of radii: two unsigned words scaled like a point, without the origin.
PathPoint RecordSize(CompletePass& cp);
// Passes over what is left of the record.
void SkipRest(CompletePass& cp);

// CurrentPalette = the WPG default palette, which complete rendering starts every pass from.
void ResetCompletePalette(Palette& palette);
// The screen colour of a palette index as the current palette gives it now; -1: black.
uint8_t ScreenColour(CompletePass& cp, int index);
// Forgets the screen colours of entries first to last, whose palette colour has changed.
void ForgetColours(CompletePass& cp, uint32_t first, uint32_t last);

// The handlers, one per record type (see the routing table).
void CompleteFill(CompletePass& cp);          // 1
void CompleteLine(CompletePass& cp);          // 2
void CompleteSegment(CompletePass& cp);       // 5
void CompletePolyline(CompletePass& cp);      // 6
void CompleteRectangle(CompletePass& cp);     // 7
void CompletePolygon(CompletePass& cp);       // 8
void CompleteEllipse(CompletePass& cp);       // 9
void CompleteBitmap(CompletePass& cp);        // 11
void CompleteColourMap(CompletePass& cp);     // 14
void CompleteCurve(CompletePass& cp);         // 19
void CompletePlacedBitmap(CompletePass& cp);  // 20
void CompleteBackground(CompletePass& cp);    // 25

// The attributes in force as the kit's brush and pen; false when they draw nothing
// (fill style 0, line style 0).
bool CurrentBrush(CompletePass& cp, Brush& brush);
bool CurrentPen(CompletePass& cp, Pen& pen);
// Fills (when the fill is not hollow) and strokes (when the line is drawn) the path of n
// points in the store; closed: the outline goes back to the first point.
void DrawShape(CompletePass& cp, uint32_t n, bool fill, bool closed);
