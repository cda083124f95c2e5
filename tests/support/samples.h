// The demo pictures of samples/, built in code with the test WPG writer: they are the files
// mksamples writes, and the seeds of the randomized drawing run.
#pragma once

#include <string>
#include <vector>

#include "tests/support/wpgwriter.h"

struct DemoPicture {
  std::string Name;  // an upper-case 8.3 name, such as SHAPES.WPG
  Bytes Data;
};

std::vector<DemoPicture> DemoPictures();

// Record data builders for the record types the viewer draws.
Bytes FillAttributes(uint8_t style, uint8_t colour);                  // type 1
Bytes LineAttributes(uint8_t style, uint8_t colour, uint16_t width);  // type 2
Bytes RectangleData(uint16_t x, uint16_t y, uint16_t w, uint16_t h);  // type 7
Bytes EllipseData(uint16_t cx, uint16_t cy, uint16_t rx, uint16_t ry, uint16_t start, uint16_t end,
                  uint16_t flags);       // type 9
Bytes BackgroundColour(uint8_t colour);  // a type 25 entry
Bytes FittedText(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, const Bytes& text);  // 24
Bytes ColourCode(uint8_t colour);  // the embedded code of a fitted text that sets its colour
// A bitmap's data (types 11 and 20 after their prefix): the header and the rows, top row
// first, each of (width * depth + 7) / 8 bytes, run-length coded; rows equal to the one
// above become repeat opcodes when repeatRows is set.
Bytes BitmapData(uint16_t width, uint16_t height, uint16_t depth, const Bytes& rows,
                 bool repeatRows = true);
