// One drawing pass of a picture: the first record, the caption, the frame and the palette,
// then records one by one until the End record, the end of the data or a waiting key.
#include "wpg/pass.h"

namespace {

constexpr uint8_t StartRecord = 15;
constexpr uint8_t EndRecord = 16;

}  // namespace

bool DrawPicture(Pass& pass, const char* caption, int captionLength) {
  Reader& r = pass.reader;
  RewindBuffer(r);
  ReadRecordHeader(r);
  if (r.RecordType != StartRecord) return false;
  if (caption) OutText(pass.graph, caption, captionLength);
  StartPicture(pass);
  ResetPalette(pass.palette);
  for (;;) {
    ReadRecordHeader(r);
    DispatchRecord(pass, r.RecordType);
    if (r.RecordType == EndRecord) break;
    if (r.ReadPos > r.BytesInBuffer) break;           // a header at BytesInBuffer is still read
    if (pass.KeyWaiting && pass.KeyWaiting()) break;  // the key stays for the caller
  }
  return true;
}
