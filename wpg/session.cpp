// The drawing session: the FileBuffer and aspect ratio taken once, a file's turn begun and
// ended, and the drawing pass with its device reset. Allocates nothing itself.
#include "wpg/session.h"

#include <cstring>

#include "wpg/records.h"

// Only the pointer is kept, so block must outlive every read; size must not exceed its real
// length, because ReadByte refills on size alone.
void UseBuffer(Session& session, uint8_t* block, uint16_t size) {
  std::memset(block, 0, size);
  session.reader.FileBuffer = block;
  session.reader.BufferSize = size;
}

void UseComplete(Session& session) {
  // A repeated call keeps the store already there.
  if (!session.complete) session.complete = std::make_unique<CompleteStore>();
}

void TakeAspect(Session& session, const GraphState& g) {
  uint16_t ax = 0, ay = 0;
  GetAspectRatio(g, ax, ay);
  session.frame.AspectX = ax;
  session.frame.AspectY = ay;
}

bool HasWpgHeader(const Reader& r) {
  // The length is tested first because a short read leaves old bytes in place: after a WPG file,
  // an empty one gives BytesInBuffer 0 while the previous header may still match.
  return r.BytesInBuffer >= sizeof WpgFileHeader &&
         std::memcmp(r.FileBuffer, WpgFileHeader, sizeof WpgFileHeader) == 0;
}

bool StartFile(Session& session, ByteFile& file) {
  session.frame.HasBitmap = false;
  session.reader.File = &file;
  // ReadPos keeps its old value here; RewindBuffer resets it when a pass begins, and reuses this
  // block without a seek while BufferRefilled is false.
  StartBuffer(session.reader);
  return HasWpgHeader(session.reader);
}

void EndFile(Session& session) {
  // Needs a StartFile before it, even one that returned false, since File is dereferenced.
  CloseByteFile(*session.reader.File);
  session.reader.File = nullptr;
}

bool DrawPass(Session& session, GraphState& g, const PassOptions& options) {
  GraphDefaults(g);
  ClearDevice(g);
  Pass pass{.reader = session.reader,
            .frame = session.frame,
            .palette = session.palette,
            .graph = g,
            .store = session.store,
            .options = options};
  // Without the store, a Complete request falls through to the classic pass.
  if (options.Render == RenderMode::Complete && session.complete)
    return DrawCompletePicture(pass, *session.complete);
  return DrawPicture(pass);
}
