// One drawing pass of a picture: the state bundle every record handler is handed.
#pragma once

#include <cstdint>
#include <string_view>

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

// What a drawing pass is asked for besides the picture; named fields, so that callers
// write PassOptions{.MonoBitmaps = m, .LoadPalette = p} and cannot swap the two.
// Classic: the records the viewer was made for, as it always drew them. Complete: every
// record as its writer meant it, on the Svga screen (wpg/complete/complete.h).
enum class RenderMode : uint8_t { Classic, Complete };

struct PassOptions {
  bool MonoBitmaps = false;        // /M: bitmap pixels in one colour
  bool LoadPalette = false;        // /P: colour maps also go to the display's palette
  bool (*KeyWaiting)() = nullptr;  // polled between records and bitmap opcodes; null: never
  std::string_view Caption = {};   // drawn where the text position is, first; empty: none
  RenderMode Render = RenderMode::Classic;  // Complete needs the session's complete store
};

struct Pass {
  Reader& reader;
  PictureFrame& frame;
  Palette& palette;
  GraphState& graph;
  HandlerStore& store;
  const PassOptions& options;
};

// The pass's key source says a key is waiting (never when it has none).
inline bool KeyIsWaiting(const Pass& pass) {
  return pass.options.KeyWaiting && pass.options.KeyWaiting();
}

// Routes one record to its handler, or skips it by its length.
void DispatchRecord(Pass& pass, uint8_t type);
void SkipRecord(Pass& pass);

// A drawing pass after GraphDefaults and ClearDevice: RewindBuffer, the first header, and
// when it is a Start record the caption (when given), StartPicture, the palette reset and
// the record loop until the End record, the end of the data or a waiting key.
// Returns false when the first record is not a Start record.
bool DrawPicture(Pass& pass);
