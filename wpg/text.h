// Graphics text: the steps of the box-fitted text handler (the scan of its string with the
// embedded codes, and the fitting of the Triplex font to the box) and of the fixed text,
// exposed so that each can be checked alone and complete rendering can draw them from its
// own reading. The handlers themselves are declared in wpg/handlers.h.
#pragma once

#include <cstdint>

#include "platform/graph/graph.h"

constexpr uint16_t MaxTextBytes = 700;  // string bytes kept of a box-fitted text
constexpr int MaxTextLine = 100;        // characters of TextLine; more are dropped
constexpr int MaxLineBuffer = 79;       // characters of a fixed text drawn in one piece

// The scan of a box-fitted text's string. Lives for one record.
struct TextScan {
  char TextLine[MaxTextLine] = {};
  int Length = 0;          // characters held in TextLine
  uint16_t LineCount = 1;  // 1 plus every CR and LF met, those cut from TextLine included
  int ColourCodes = 0;     // colour codes that set the colour
};

// The character size the fitting ends with, in percent.
struct TextFit {
  uint16_t ScaleXPercent = 100;
  uint16_t ScaleYPercent = 100;
};

// Scans the first count bytes of textBytes (count <= MaxTextBytes) into TextLine and
// LineCount. Every colour code sets the drawing colour at once, so the last one wins.
void ScanText(GraphState& g, const uint8_t* textBytes, uint16_t count, TextScan& scan);

// Sets the Triplex font, left and bottom justification, and scales the font until the
// whole TextLine fills boxWidth and one line fills lineHeightTarget; the final size is left
// set in the device.
TextFit FitText(GraphState& g, const TextScan& scan, uint16_t boxWidth, uint16_t lineHeightTarget);

// Fits the scanned text into the box from (boxX1, boxY1), its lower left corner, to
// (boxX2, boxY2) and draws it in the drawing colour.
void DrawScannedText(GraphState& g, const TextScan& scan, int16_t boxX1, int16_t boxY1,
                     int16_t boxX2, int16_t boxY2);

// A fixed text being drawn: the piece of its line not drawn yet and the pen. Lives for one
// record.
struct FixedText {
  char Line[MaxLineBuffer];
  int Length = 0;
  int32_t X = 0, Y = 0;
  int32_t StartX = 0;  // where a carriage return puts the pen back
};
// Sets the small font at the fixed text's size and puts the pen at (x, y).
void StartFixedText(GraphState& g, FixedText& text, int32_t x, int32_t y);
// One byte of the text: a character of the line, or a line feed or carriage return.
void FixedTextByte(GraphState& g, FixedText& text, uint8_t c);
// Draws what is left of the line.
void EndFixedText(GraphState& g, FixedText& text);
