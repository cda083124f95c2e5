// One drawing pass of a picture: the first record, the caption, the frame and the palette,
// then records one by one until the End record, the end of the data or a waiting key.
#include "wpg/pass.h"
#include "wpg/records.h"

bool DrawPicture(Pass& pass) {
  Reader& r = pass.reader;
  RewindBuffer(r);
  ReadRecordHeader(r);
  if (r.RecordType != TypeByte(RecordKind::Start)) return false;
  const std::string_view caption = pass.options.Caption;
  if (!caption.empty()) OutText(pass.graph, caption.data(), static_cast<int>(caption.size()));
  StartPicture(pass);
  ResetPalette(pass.palette);
  for (;;) {
    ReadRecordHeader(r);
    DispatchRecord(pass, r.RecordType);
    if (r.RecordType == TypeByte(RecordKind::End)) break;
    if (PastData(r)) break;         // a header at BytesInBuffer is still read
    if (KeyIsWaiting(pass)) break;  // the key stays for the caller
  }
  return true;
}
