// The FileBuffer reader: block fills, the refill at the end of the block, the word and
// record header readers, and skips that leave exactly the state of reading byte by byte.
// Touches only the Reader and its file; every block read and seek goes through the DOS
// layer, which reports input/output errors itself.
#include "wpg/reader.h"

#include "wpg/records.h"

namespace {

// One byte of the file at offset, without touching FileBuffer: whether a block read
// starting before it would reach it. Leaves the file position wherever it ends.
bool ByteExists(ByteFile& file, uint64_t offset) {
  uint8_t b = 0;
  SeekFile(file, offset);
  return BlockRead(file, &b, 1) == 1;
}

}  // namespace

void FillBuffer(Reader& r) {
  r.BytesInBuffer = static_cast<uint16_t>(BlockRead(*r.File, r.FileBuffer, r.BufferSize));
}

void RefillBuffer(Reader& r) {
  FillBuffer(r);
  r.ReadPos = 0;
  r.BufferRefilled = true;
}

void StartBuffer(Reader& r) {
  FillBuffer(r);
  r.BufferRefilled = false;
}

void RewindBuffer(Reader& r) {
  if (r.BufferRefilled) {
    SeekFile(*r.File, 0);
    FillBuffer(r);
    r.BufferRefilled = false;
  }
  r.ReadPos = 0;
  // A block of 16 bytes or less holds no record: reach offset 16 as reading would.
  SkipBytes(r, FirstRecord);
}

uint16_t ReadWord(Reader& r) {
  uint16_t lo = ReadByte(r);
  uint16_t hi = ReadByte(r);
  return static_cast<uint16_t>(hi << 8 | lo);
}

void ReadRecordHeader(Reader& r) {
  r.RecordType = ReadByte(r);
  uint8_t b = ReadByte(r);
  if (b != 0xFF) {
    r.RecordLength = b;
    return;
  }
  uint16_t w1 = ReadWord(r);
  if (!(w1 & 0x8000)) {
    r.RecordLength = w1;
    return;
  }
  uint16_t w2 = ReadWord(r);
  r.RecordLength = static_cast<uint32_t>(w1 & 0x7FFF) << 16 | w2;
}

// count ReadByte calls would refill the block n times. Refill j reads BufferSize bytes
// from where refill j - 1 stopped; only the last one that came back full and those after
// it decide what FileBuffer holds at the end, so the blocks before are passed by a seek.
void SkipBytes(Reader& r, uint32_t count) {
  uint32_t size = r.BufferSize;
  uint32_t left = size - r.ReadPos;  // bytes until the next refill
  if (size == 0 || count < left) {
    r.ReadPos = static_cast<uint16_t>(r.ReadPos + count);
    return;
  }
  uint32_t rest = count - left;
  uint32_t refills = 1 + rest / size;
  ByteFile& file = *r.File;
  uint64_t start = FilePos(file);  // where refill 1 reads from

  // The last refill j (1 to refills) that comes back full; 0 when none does. A refill is
  // full exactly when the file holds its last byte, and fullness only falls with j.
  uint32_t lo = 0, hi = refills;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo + 1) / 2;
    if (ByteExists(file, start + static_cast<uint64_t>(mid) * size - 1)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  uint32_t full = lo;

  SeekFile(file, start + static_cast<uint64_t>(full == 0 ? 0 : full - 1) * size);
  if (full > 0) FillBuffer(r);            // the last full block
  if (full < refills) FillBuffer(r);      // the short one after it
  if (full + 1 < refills) FillBuffer(r);  // the final block, past the end: 0 bytes
  r.ReadPos = static_cast<uint16_t>(rest % size);
  r.BufferRefilled = true;
}
