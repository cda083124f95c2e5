// The drawing session: the state a run keeps for drawing pictures (the reader and its
// FileBuffer, the frame, the palette, the handlers' storage), the start and end of each
// file's turn, and the drawing pass. The show, wpg2png, the fuzz target and the tests all
// draw through these functions, so a pass is set up in one place.
#pragma once

#include <cstdint>

#include "platform/dos/files.h"
#include "platform/graph/graph.h"
#include "wpg/complete/complete.h"
#include "wpg/pass.h"

constexpr uint16_t FullBufferSize = 40000;  // the FileBuffer when memory allows it

// Lives for the run and serves every file and pass. Large (the handlers' storage): static
// or heap.
struct Session {
  HandlerStore store;
  Reader reader;
  PictureFrame frame;
  Palette palette;
  std::unique_ptr<CompleteStore> complete;  // complete rendering's storage, when it is used
};

// block, of size bytes, becomes the FileBuffer, zero-filled: a read past the data returns
// these bytes until a fill overwrites them.
void UseBuffer(Session& session, uint8_t* block, uint16_t size);
// Takes complete rendering's fixed storage, once for the run, before any pass.
void UseComplete(Session& session);
// AspectX and AspectY from the aspect ratio of the graphics mode in force.
void TakeAspect(Session& session, const GraphState& g);

// True when the buffer holds at least 16 bytes equal to the WPG file header.
bool HasWpgHeader(const Reader& reader);
// A file's turn begins: HasBitmap is cleared, file becomes the one read and its first
// block is read (StartBuffer). True when the file begins with the WPG file header.
bool StartFile(Session& session, ByteFile& file);
// The file's turn ends: the file is closed and the reader lets go of it.
void EndFile(Session& session);

// One drawing pass of the file begun: GraphDefaults, ClearDevice and DrawPicture on g, or
// DrawCompletePicture when the options ask for complete rendering (and UseComplete was
// done). False when the first record is not a Start record.
bool DrawPass(Session& session, GraphState& g, const PassOptions& options);
