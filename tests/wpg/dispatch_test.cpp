// Record dispatch and the record loop of a drawing pass: which type goes where, how records
// without a handler are passed over, and the end conditions in their order.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/harness.h"
#include "tests/support/samples.h"

namespace {

constexpr uint8_t Handled[] = {1, 2, 5, 6, 7, 8, 9, 11, 14, 16, 20, 24, 25, 26};

// A colour map record setting one entry: its effect on CurrentPalette shows that it ran.
Bytes MapEntry(uint16_t index, uint8_t r, uint8_t g, uint8_t b) {
  return Cat({RecordHeader(14, 7), Words({index, 1}), {r, g, b}});
}

bool Changed(const TestPicture& t, int index) {
  return std::memcmp(t.palette.CurrentPalette[index], DefaultPalette[index], 3) != 0;
}

TEST(Dispatch, EveryTypeWithoutHandlerIsSkippedByItsLength) {
  for (int type = 0; type < 256; ++type) {
    if (std::find(std::begin(Handled), std::end(Handled), type) != std::end(Handled)) continue;
    SCOPED_TRACE(type);
    TestPicture t;
    // The skipped data would read as a colour map of entry 5 if it were not skipped.
    Bytes records = Cat(
        {RecordHeader(static_cast<uint8_t>(type), 9), MapEntry(5, 1, 1, 1), MapEntry(6, 2, 2, 2)});
    t.LoadRecords(100, 100, records);
    ReadRecordHeader(t.reader);
    DispatchRecord(t.pass, t.reader.RecordType);
    EXPECT_EQ(t.reader.ReadPos, 24 + 2 + 9);
    ReadRecordHeader(t.reader);
    DispatchRecord(t.pass, t.reader.RecordType);
    EXPECT_FALSE(Changed(t, 5));
    EXPECT_EQ(t.palette.CurrentPalette[6][0], 2);
  }
}

TEST(Dispatch, EndRecordReadsNothingOfItsData) {
  TestPicture t;
  t.Load(WpgWriter(100, 100).Record(16, {14, 7, 5, 0, 1, 0}, 4).Data());
  ASSERT_TRUE(t.Draw());
  EXPECT_EQ(t.reader.ReadPos, 24 + 2);
  EXPECT_EQ(KeyPolls(), 0);  // the End record ends the loop before the key poll
}

TEST(Dispatch, EmptyRecordIsFollowedAtOnceByNextHeader) {
  TestPicture t;
  t.Load(WpgWriter(100, 100).Record(3, {}).Raw(MapEntry(7, 1, 2, 3)).End().Data());
  ASSERT_TRUE(t.Draw());
  EXPECT_EQ(t.palette.CurrentPalette[7][0], 1);
  EXPECT_EQ(t.palette.CurrentPalette[7][2], 3);
}

TEST(Dispatch, LaterStartRecordIsSkipped) {
  TestPicture t;
  Bytes inner = MapEntry(5, 1, 1, 1);  // would change entry 5 if read as records
  t.Load(WpgWriter(100, 100).Record(15, inner).Raw(MapEntry(6, 2, 2, 2)).End().Data());
  ASSERT_TRUE(t.Draw());
  EXPECT_FALSE(Changed(t, 5));
  EXPECT_EQ(t.palette.CurrentPalette[6][0], 2);
}

TEST(Dispatch, NextHeaderIsReadWhereHandlerStopped) {
  TestPicture t;
  // The map states 10 bytes but its handler reads 7: the next header is the record
  // hidden in its last 3 bytes (a colour map of entry 8).
  Bytes map = Cat({Words({3, 1}), {1, 1, 1}});
  Bytes hidden = Cat({RecordHeader(14, 7), Words({8, 1}), {9, 9, 9}});
  t.Load(WpgWriter(100, 100)
             .Record(14, Cat({map, {hidden[0], hidden[1], hidden[2]}}), 10)
             .Raw(Bytes(hidden.begin() + 3, hidden.end()))
             .End()
             .Data());
  ASSERT_TRUE(t.Draw());
  EXPECT_EQ(t.palette.CurrentPalette[3][0], 1);
  EXPECT_EQ(t.palette.CurrentPalette[8][0], 9);
}

TEST(Dispatch, ExtendedBitmapIsBitmapAfterTenBytes) {
  Bytes bitmap = Cat({Words({16, 4, 1, 0, 0}), {0x82, 0xA5, 0x82, 0x5A, 0x82, 0xF0, 0x82, 0x0F}});
  TestPicture plain, ext;
  plain.Load(WpgWriter(100, 100).Record(11, bitmap).Raw({0x5A}).Data());
  ext.Load(WpgWriter(100, 100).Record(20, Cat({Bytes(10, 0x81), bitmap})).Raw({0x5A}).Data());
  for (TestPicture* t : {&plain, &ext}) {
    GraphDefaults(t->graph);
    ClearDevice(t->graph);
    RewindBuffer(t->reader);
    ReadRecordHeader(t->reader);
    StartPicture(t->pass);
    ReadRecordHeader(t->reader);
    DispatchRecord(t->pass, t->reader.RecordType);
    EXPECT_EQ(ReadByte(t->reader), 0x5A);  // the bitmap's data ended where it should
  }
  EXPECT_EQ(std::memcmp(plain.graph.screen.Pixels, ext.graph.screen.Pixels,
                        plain.graph.screen.Capacity),
            0);
  EXPECT_EQ(plain.Area(311, 10, 16, 4, 15),
            "#.#..#.##.#..#.#\n.#.##.#..#.##.#.\n####....####....\n....####....####\n");
}

TEST(Dispatch, SeventyThousandByteSkipMatchesReading) {
  Bytes file = WpgWriter(100, 100).Record(3, Bytes(70000 - 4, 0xEE), 70000, 6).Data();
  file.resize(60000);  // the record runs past the end of a 1.5-block file
  for (size_t i = 30; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 7);
  TestPicture t;
  t.Load(file);
  RewindBuffer(t.reader);
  ReadRecordHeader(t.reader);
  StartPicture(t.pass);
  ReadRecordHeader(t.reader);
  ASSERT_EQ(t.reader.RecordLength, 70000u);
  DispatchRecord(t.pass, t.reader.RecordType);

  TestReader ref(file, 40000);
  for (int i = 0; i < 30 + 70000; ++i) ReadByte(ref.reader);
  EXPECT_TRUE(t.reader.BufferRefilled);
  EXPECT_EQ(t.reader.ReadPos, ref.reader.ReadPos);
  EXPECT_EQ(t.reader.BytesInBuffer, ref.reader.BytesInBuffer);
  EXPECT_GT(t.reader.ReadPos, t.reader.BytesInBuffer);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(ReadByte(t.reader), ReadByte(ref.reader)) << i;
}

TEST(RecordLoop, RecordEndingAtBytesInBufferIsFollowedByOneMoreHeader) {
  TestPicture t(Adapter::Vga, 64);
  // An earlier, longer file leaves a colour map at offset 50 of the block.
  t.Load(
      Cat({WpgWriter(100, 100).Record(3, Bytes(24, 0)).Data(), MapEntry(7, 1, 2, 3), Bytes(5, 0)}));
  // This file ends at 50 with no End record.
  t.Load(WpgWriter(100, 100).Record(3, Bytes(24, 0)).Data());
  ASSERT_EQ(t.reader.BytesInBuffer, 50);
  ASSERT_TRUE(t.Draw());
  EXPECT_EQ(t.palette.CurrentPalette[7][0], 1);  // the stale record was dispatched
  EXPECT_EQ(t.reader.ReadPos, 59);
  EXPECT_EQ(KeyPolls(), 1);  // after the first record only; the second ended by ReadPos
}

TEST(RecordLoop, WaitingKeyStopsAfterCurrentRecord) {
  TestPicture t;
  t.Load(WpgWriter(100, 100)
             .Raw(MapEntry(1, 9, 9, 9))
             .Raw(MapEntry(2, 9, 9, 9))
             .Raw(MapEntry(3, 9, 9, 9))
             .End()
             .Data());
  ScriptKeyAt(2);
  ASSERT_TRUE(t.Draw());
  EXPECT_TRUE(Changed(t, 1));
  EXPECT_TRUE(Changed(t, 2));
  EXPECT_FALSE(Changed(t, 3));
  EXPECT_EQ(KeyPolls(), 2);
}

TEST(RecordLoop, FirstRecordOtherThanStartDrawsNothing) {
  TestPicture t;
  t.Load(WpgWriter::HeaderOnly().Record(14, Cat({Words({1, 1}), {9, 9, 9}})).End().Data());
  EXPECT_FALSE(t.Draw());
  EXPECT_EQ(t.reader.ReadPos, 18);
  EXPECT_EQ(t.Pixel(12, 9), 0);
}

TEST(RecordLoop, FileOfExactlyBufferSizeIsReadAgainOnNextPass) {
  TestPicture t(Adapter::Vga, 64);
  Bytes file = WpgWriter(100, 100).Record(3, Bytes(38, 0)).Data();
  ASSERT_EQ(file.size(), 64u);
  t.Load(file);
  ASSERT_TRUE(t.Draw());
  EXPECT_TRUE(t.reader.BufferRefilled);
  t.reader.FileBuffer[16] = 14;  // no Start record unless the block is read again
  EXPECT_TRUE(t.Draw());
}

TEST(RecordLoop, FileShorterThanBufferIsNotReadAgain) {
  TestPicture t(Adapter::Vga, 64);
  t.Load(WpgWriter(100, 100).Record(3, Bytes(10, 0)).End().Data());
  ASSERT_TRUE(t.Draw());
  EXPECT_FALSE(t.reader.BufferRefilled);
  t.reader.FileBuffer[16] = 14;
  EXPECT_FALSE(t.Draw());
}

TEST(RecordLoop, CaptionIsDrawnAtCurrentPosition) {
  TestPicture t;
  t.Load(WpgWriter(100, 100).End().Data());
  t.options.Caption = "File: X";
  ASSERT_TRUE(t.Draw());
  EXPECT_NE(t.Area(0, 0, 56, 8).find_first_not_of(".\n"), std::string::npos);
  TestPicture none;
  none.Load(WpgWriter(100, 100).End().Data());
  ASSERT_TRUE(none.Draw());
  EXPECT_EQ(none.Area(0, 0, 56, 8).find_first_not_of(".\n"), std::string::npos);
}

TEST(RecordLoop, ZeroSizeStartRecordDrawsEveryRecord) {
  TestPicture t;
  t.Load(WpgWriter(0, 0)
             .Record(5, Points({{0, 0}, {500, 500}}))
             .Record(9, Cat({Points({{10, 10}}), Words({30, 30, 0, 0, 360, 0})}))
             .Raw(MapEntry(7, 1, 2, 3))
             .End()
             .Data());
  ASSERT_TRUE(t.Draw());
  EXPECT_EQ(t.palette.CurrentPalette[7][0], 1);
  EXPECT_EQ(t.reader.RecordType, 16);
}

TEST(RecordLoop, AnyBufferSizeDrawsTheSameScreen) {
  // Refills in the middle of headers, words and bitmap runs change nothing on the screen.
  // A block of 24 bytes or less cannot hold the look-ahead, so it only serves pictures
  // whose first bitmap the look-ahead would not see anyway.
  for (const DemoPicture& p : DemoPictures()) {
    TestPicture ref;
    ref.Load(p.Data);
    ASSERT_TRUE(ref.Draw());
    bool early = p.Name == "BITMAPS.WPG";
    for (uint16_t size : {16, 17, 24, 32, 257, 4096, 10001}) {
      if (early && size <= 24) continue;
      SCOPED_TRACE(p.Name + " with a block of " + std::to_string(size));
      TestPicture t(Adapter::Vga, size);
      t.Load(p.Data);
      ASSERT_TRUE(t.Draw());
      EXPECT_EQ(t.reader.RecordType, 16);
      EXPECT_EQ(
          std::memcmp(t.graph.screen.Pixels, ref.graph.screen.Pixels, t.graph.screen.Capacity),
          0);
    }
  }
}

}  // namespace
