// The FileBuffer and the record reader: every byte of a picture comes through one block
// that holds a window of the file, refilled as soon as its last byte has been taken.
// The reader knows nothing of record boundaries beyond the header.
#pragma once

#include <cstdint>

#include "platform/dos/files.h"

// Lives for the run: FileBuffer and BufferSize are set at start-up; the rest follows the
// file being read.
struct Reader {
  uint8_t* FileBuffer = nullptr;
  uint16_t BufferSize = 0;
  uint16_t BytesInBuffer = 0;  // what the last block read put into FileBuffer
  uint16_t ReadPos = 0;        // index of the next byte to read
  bool BufferRefilled = false;
  uint8_t RecordType = 0;
  uint32_t RecordLength = 0;
  ByteFile* File = nullptr;  // the open file
};

void FillBuffer(Reader& r);
void RefillBuffer(Reader& r);  // the refill at the end of the block: ReadPos 0, BufferRefilled
void StartBuffer(Reader& r);
void RewindBuffer(Reader& r);
uint16_t ReadWord(Reader& r);
void ReadRecordHeader(Reader& r);
// Reads and discards count bytes with exactly the effects of count ReadByte calls, in time
// proportional to the blocks crossed.
void SkipBytes(Reader& r, uint32_t count);

// The bound is BufferSize, not BytesInBuffer: a read past the data returns what an earlier
// fill left in the block, and the callers notice the end with PastData or AtFileEnd.
inline uint8_t ReadByte(Reader& r) {
  uint8_t b = r.FileBuffer[r.ReadPos];
  if (++r.ReadPos >= r.BufferSize) RefillBuffer(r);
  return b;
}

// A byte beyond the data has been read: the last byte read was not the file's. A read that
// ends exactly at BytesInBuffer is not past it.
inline bool PastData(const Reader& r) {
  return r.ReadPos > r.BytesInBuffer;
}

// The next byte would lie beyond the file: the block holds all that was left of it and
// ReadPos has reached its end. Every later read returns bytes of earlier fills.
inline bool AtFileEnd(const Reader& r) {
  return r.ReadPos >= r.BytesInBuffer && r.BytesInBuffer < r.BufferSize;
}
