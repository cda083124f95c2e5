// The complete drawing pass: the Start record read within its length, the frame with
// square pixels, the paper, then every record through the complete routing table, each
// followed by a skip to its data's end, so a short or padded record never puts the rest
// of the picture out of step; a picture without an End record ends with its file.
#include "platform/graph/graph.h"
#include "wpg/complete/complete.h"
#include "wpg/records.h"

namespace {

void StartComplete(CompletePass& cp) {
  Pass& pass = cp.pass;
  PictureFrame& f = pass.frame;
  cp.state.RecordLeft = pass.reader.RecordLength;
  RecordByte(cp);
  RecordByte(cp);
  const double width = RecordWord(cp);
  const double height = RecordWord(cp);
  SkipRest(cp);
  FitPicture(f, GetMaxX(pass.graph), GetMaxY(pass.graph), width, height);
  SetFillStyle(pass.graph, SolidFill, cp.state.White);
  Bar(pass.graph, f.OriginX - 1, f.OriginY - 1, f.OriginX + f.PixelWidth + 1,
      f.OriginY + f.PixelHeight + 1);
}

}  // namespace

uint8_t RecordByte(CompletePass& cp) {
  if (cp.state.RecordLeft == 0) return 0;
  --cp.state.RecordLeft;
  Reader& r = cp.pass.reader;
  const bool ended = AtFileEnd(r);
  const uint8_t b = ReadByte(r);
  return ended ? 0 : b;
}

uint16_t RecordWord(CompletePass& cp) {
  const uint16_t lo = RecordByte(cp);
  const uint16_t hi = RecordByte(cp);
  return static_cast<uint16_t>(hi << 8 | lo);
}

PathPoint RecordPoint(CompletePass& cp, bool isSigned) {
  const uint16_t wx = RecordWord(cp), wy = RecordWord(cp);
  const double x = isSigned ? static_cast<int16_t>(wx) : wx;
  const double y = isSigned ? static_cast<int16_t>(wy) : wy;
  const PictureFrame& f = cp.pass.frame;
  return {f.OriginX + x / f.ScaleX, f.OriginY + f.PixelHeight - y / f.ScaleY};
}

PathPoint RecordSize(CompletePass& cp) {
  const double w = RecordWord(cp), h = RecordWord(cp);
  return {w / cp.pass.frame.ScaleX, h / cp.pass.frame.ScaleY};
}

void SkipRest(CompletePass& cp) {
  SkipBytes(cp.pass.reader, cp.state.RecordLeft);
  cp.state.RecordLeft = 0;
}

bool DrawCompletePicture(Pass& pass, CompleteStore& store) {
  Reader& r = pass.reader;
  RewindBuffer(r);
  ReadRecordHeader(r);
  if (r.RecordType != TypeByte(RecordKind::Start)) return false;
  CompletePass cp{pass, store, {}};
  // Set by this pass's first bitmap: a redraw paints the background entries before it again.
  pass.frame.HasBitmap = false;
  for (int16_t& c : cp.state.Screen) c = -1;
  cp.state.Black = MatchColour(pass.graph, 0, 0, 0);
  cp.state.White = MatchColour(pass.graph, 0xFF, 0xFF, 0xFF);
  SetColor(pass.graph, cp.state.White);
  const std::string_view caption = pass.options.Caption;
  if (!caption.empty()) OutText(pass.graph, caption.data(), static_cast<int>(caption.size()));
  StartComplete(cp);
  ResetCompletePalette(pass.palette);
  for (;;) {
    ReadRecordHeader(r);
    if (PastData(r)) break;  // a header beyond the file is an earlier file's bytes
    cp.state.RecordLeft = r.RecordLength;
    if (r.RecordType == TypeByte(RecordKind::End)) break;  // its data, if any, is never read
    DispatchComplete(cp, r.RecordType);
    SkipRest(cp);
    if (PastData(r)) break;
    if (KeyIsWaiting(pass)) break;  // the key stays for the caller
  }
  return true;
}
