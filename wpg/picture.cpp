// One drawing pass of a picture: the first record, the caption, the frame and the palette,
// then records one by one until the End record, the end of the data or a waiting key.
#include "wpg/pass.h"
#include "wpg/records.h"

bool DrawPicture(Pass& pass, const char* caption, int captionLength) {
  Reader& r = pass.reader;
  RewindBuffer(r);
  ReadRecordHeader(r);
  if (r.RecordType != TypeByte(RecordKind::Start)) return false;
  if (caption) OutText(pass.graph, caption, captionLength);
  StartPicture(pass);
  ResetPalette(pass.palette);
  for (;;) {
    ReadRecordHeader(r);
    DispatchRecord(pass, r.RecordType);
    if (r.RecordType == TypeByte(RecordKind::End)) break;
    if (PastData(r)) break;                           // a header at BytesInBuffer is still read
    if (pass.KeyWaiting && pass.KeyWaiting()) break;  // the key stays for the caller
  }
  return true;
}
