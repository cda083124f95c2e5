// The record reader: length forms, reads across the block's end, refills and rewinds, and
// skips that must leave exactly what reading byte by byte leaves.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/harness.h"
#include "tests/support/rowname.h"

namespace {

// A file whose byte at offset i is i mod 251, so every block of it reads differently.
Bytes Counting(size_t size) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i % 251);
  return b;
}

struct HeaderCase {
  const char* Name;
  Bytes Length;  // the bytes after the type byte
  uint32_t Want;
  uint16_t HeaderSize;
};

class RecordHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(RecordHeader, ReadsLengthAndLeavesPositionOnData) {
  const HeaderCase& c = GetParam();
  Bytes file = WpgWriter::HeaderOnly().Raw(Cat({{3}, c.Length, {0xAB}})).Data();
  TestReader t(file, 64);
  RewindBuffer(t.reader);
  ReadRecordHeader(t.reader);
  EXPECT_EQ(t.reader.RecordType, 3);
  EXPECT_EQ(t.reader.RecordLength, c.Want);
  EXPECT_EQ(t.reader.ReadPos, 16 + c.HeaderSize);
  EXPECT_EQ(ReadByte(t.reader), 0xAB);
}

const HeaderCase kHeaderCases[] = {
    {"ShortFormFE", {0xFE}, 254, 2},
    {"ShortFormZero", {0x00}, 0, 2},
    {"WordForm", {0xFF, 0x10, 0x00}, 16, 4},
    {"LongForm", {0xFF, 0x01, 0x80, 0x34, 0x12}, 70196, 6},
    {"LongFormSmall", {0xFF, 0x00, 0x80, 0x05, 0x00}, 5, 6},
    {"LongFormLargest", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0x7FFFFFFF, 6},
};

INSTANTIATE_TEST_SUITE_P(LengthForms, RecordHeader, testing::ValuesIn(kHeaderCases), RowName);

TEST(Reader, WordStraddlingBlockEndTakesOldThenNewBlock) {
  TestReader t(Counting(40), 20);
  for (int i = 0; i < 19; ++i) ReadByte(t.reader);
  EXPECT_EQ(ReadWord(t.reader), 20 << 8 | 19);
  EXPECT_TRUE(t.reader.BufferRefilled);
  EXPECT_EQ(t.reader.ReadPos, 1);
  EXPECT_EQ(t.reader.BytesInBuffer, 20);
}

TEST(Reader, HeaderStraddlingBlockEnd) {
  Bytes file = WpgWriter::HeaderOnly().Raw({0, 3, 0xFF, 0x01, 0x80, 0x34, 0x12, 0x77}).Data();
  TestReader t(file, 20);
  RewindBuffer(t.reader);
  ReadByte(t.reader);
  ReadRecordHeader(t.reader);
  EXPECT_EQ(t.reader.RecordType, 3);
  EXPECT_EQ(t.reader.RecordLength, 70196u);
  EXPECT_EQ(t.reader.ReadPos, 3);
  EXPECT_EQ(ReadByte(t.reader), 0x77);
}

TEST(Reader, RefillHappensWhenLastByteOfBlockIsTaken) {
  TestReader t(Counting(30), 10);
  for (int i = 0; i < 9; ++i) ReadByte(t.reader);
  EXPECT_FALSE(t.reader.BufferRefilled);
  EXPECT_EQ(ReadByte(t.reader), 9);  // the old block's last byte
  EXPECT_TRUE(t.reader.BufferRefilled);
  EXPECT_EQ(t.reader.ReadPos, 0);
  EXPECT_EQ(ReadByte(t.reader), 10);
}

TEST(Reader, FileOfExactlyBufferSizeRefillsToNothingAndIsReadAgain) {
  TestReader t(Counting(64), 64);
  RewindBuffer(t.reader);
  for (int i = 16; i < 64; ++i) ReadByte(t.reader);
  EXPECT_EQ(t.reader.BytesInBuffer, 0);
  EXPECT_EQ(t.reader.ReadPos, 0);
  EXPECT_TRUE(t.reader.BufferRefilled);
  t.buffer[20] = 0xEE;
  RewindBuffer(t.reader);
  EXPECT_FALSE(t.reader.BufferRefilled);
  EXPECT_EQ(t.reader.BytesInBuffer, 64);
  EXPECT_EQ(t.reader.ReadPos, 16);
  EXPECT_EQ(t.buffer[20], 20);  // the block came from the file again
}

TEST(Reader, RewindWithoutRefillKeepsBlock) {
  TestReader t(Counting(30), 64);
  RewindBuffer(t.reader);
  for (int i = 0; i < 10; ++i) ReadByte(t.reader);
  t.buffer[20] = 0xEE;
  RewindBuffer(t.reader);
  EXPECT_EQ(t.buffer[20], 0xEE);  // not read from disk again
  EXPECT_EQ(t.reader.ReadPos, 16);
  EXPECT_EQ(FilePos(t.file), 30u);
}

// Runs count bytes through ReadByte on one reader and SkipBytes on another, then compares
// every visible piece of state and the next bytes read.
void ExpectSkipMatchesReading(size_t fileSize, uint16_t bufferSize, uint16_t startPos,
                              uint32_t count) {
  SCOPED_TRACE(testing::Message() << "file " << fileSize << " buffer " << bufferSize << " from "
                                  << startPos << " skip " << count);
  Bytes file = Counting(fileSize);
  TestReader a(file, bufferSize), b(file, bufferSize);
  for (uint16_t i = 0; i < startPos; ++i) {
    ReadByte(a.reader);
    ReadByte(b.reader);
  }
  for (uint32_t i = 0; i < count; ++i) ReadByte(a.reader);
  SkipBytes(b.reader, count);
  EXPECT_EQ(a.reader.ReadPos, b.reader.ReadPos);
  EXPECT_EQ(a.reader.BytesInBuffer, b.reader.BytesInBuffer);
  EXPECT_EQ(a.reader.BufferRefilled, b.reader.BufferRefilled);
  EXPECT_EQ(FilePos(a.file), FilePos(b.file));
  EXPECT_EQ(std::memcmp(a.buffer.get(), b.buffer.get(), bufferSize), 0);
  for (int i = 0; i < 3 * bufferSize; ++i) ASSERT_EQ(ReadByte(a.reader), ReadByte(b.reader)) << i;
}

TEST(Skip, SeventyThousandBytesPastTheEndMatchesReading) {
  // 1.5 blocks of file: the skip runs past the end, and the read after it comes from the
  // block halves left by both fills.
  ExpectSkipMatchesReading(60000, 40000, 16, 70000);
  ExpectSkipMatchesReading(60000, 40000, 24, 39976);  // ends on a refill exactly
  ExpectSkipMatchesReading(60000, 40000, 24, 100000);
  ExpectSkipMatchesReading(200000, 40000, 16, 130000);  // several full blocks seeked over
}

TEST(Skip, EverySmallCaseMatchesReading) {
  for (size_t size : {0, 5, 16, 31, 32, 33, 47, 80}) {
    for (uint16_t start : {0, 7, 15}) {
      for (uint32_t count = 0; count <= 120; ++count)
        ExpectSkipMatchesReading(size, 16, start, count);
    }
  }
}

TEST(Skip, LargestRecordLengthAtOnce) {
  Bytes file = Counting(60000);
  TestReader t(file, 40000);
  t.reader.ReadPos = 24;
  SkipBytes(t.reader, 0x7FFFFFFF);
  EXPECT_TRUE(t.reader.BufferRefilled);
  EXPECT_EQ(t.reader.BytesInBuffer, 0);
  EXPECT_EQ(t.reader.ReadPos, (0x7FFFFFFFu - (40000 - 24)) % 40000);
  EXPECT_EQ(FilePos(t.file), 60000u);
  // The one short fill overwrote the first 20000 bytes; the rest is the first block's.
  EXPECT_EQ(t.buffer[0], file[40000]);
  EXPECT_EQ(t.buffer[19999], file[59999]);
  EXPECT_EQ(t.buffer[20000], file[20000]);
  EXPECT_EQ(t.buffer[39999], file[39999]);
}

}  // namespace
