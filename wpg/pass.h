// One drawing pass of a picture: the state bundle every record handler is handed.
#pragma once

#include <cstdint>

#include "platform/graph/graph.h"
#include "wpg/frame.h"
#include "wpg/palette.h"
#include "wpg/reader.h"

// Fixed storage of the handlers, set up once for the run: nothing is allocated while
// a picture is drawn.
constexpr int ImageBufferBytes = 5000;  // also the bitmaps' scroll band: this many pixels

struct HandlerStore {
  GraphPoint PolygonVertices[MaxPolyPoints];  // a count word's worth plus the closing copy
  uint8_t ImageBuffer[ImageBufferBytes];      // the bitmap row and band copies
};

struct Pass {
  Reader& reader;
  PictureFrame& frame;
  Palette& palette;
  GraphState& graph;
  HandlerStore& store;
  bool MonoBitmaps = false;  // /M: bitmap pixels in one colour
  bool LoadPalette = false;  // /P: colour maps also go to the display's palette
  bool (*KeyWaiting)() = nullptr;  // polled between records and bitmap opcodes
};

// Routes one record to its handler, or skips it by its length.
void DispatchRecord(Pass& pass, uint8_t type);
void SkipRecord(Pass& pass);

// A drawing pass after GraphDefaults and ClearDevice: RewindBuffer, the first header, and
// when it is a Start record the caption (when given), StartPicture, the palette reset and
// the record loop until the End record, the end of the data or a waiting key.
// Returns false when the first record is not a Start record.
bool DrawPicture(Pass& pass, const char* caption, int captionLength);
