// Bitmap decoding on the headless VGA screen: a full-screen 8-bit picture, the cost of one
// scroll step, and a tall 1-bit bitmap that scrolls all the way. Picture bytes are built
// once, before the timed loop; each iteration rewinds the file and draws the bitmap alone.
#include <benchmark/benchmark.h>

#include "tests/support/harness.h"
#include "wpg/handlers.h"

namespace {

Bytes BitmapRecord(uint16_t width, uint16_t height, uint16_t depth, const Bytes& rows) {
  const Bytes data = Cat({Words({width, height, depth, 0, 0}), rows});
  return Cat({RecordHeader(11, static_cast<uint32_t>(data.size())), data});
}

// Loads a picture of one bitmap record, with a key script that never answers.
void LoadBitmap(TestPicture& t, const Bytes& record) {
  WpgWriter w(100, 100);
  w.Raw(record).End();
  t.Load(w.Data());
  ScriptKeyAt(0);
}

void DrawLoadedBitmap(TestPicture& t) {
  RewindBuffer(t.reader);
  ReadRecordHeader(t.reader);  // the Start record
  SkipRecord(t.pass);
  ReadRecordHeader(t.reader);
  DrawBitmap(t.pass);
}

// 640 x 480, 8 bits, in literal runs of 127 bytes that carry across rows; it scrolls
// twice at the bottom.
void BM_Bitmap(benchmark::State& state) {
  TestPicture t(Adapter::Vga);
  const uint32_t total = 640 * 480;
  Bytes rows;
  for (uint32_t i = 0; i < total;) {
    const uint32_t n = total - i < 127 ? total - i : 127;
    rows.push_back(static_cast<uint8_t>(n));
    for (uint32_t k = 0; k < n; ++k, ++i) rows.push_back(static_cast<uint8_t>(i * 37 + i / 640));
  }
  LoadBitmap(t, BitmapRecord(640, 480, 8, rows));
  for (auto _ : state) {
    DrawLoadedBitmap(t);
    benchmark::DoNotOptimize(t.graph.screen.Pixels[479 * 640]);
  }
  state.SetBytesProcessed(state.iterations() * int64_t{total});
}
BENCHMARK(BM_Bitmap)->Unit(benchmark::kMillisecond);

// A full-width 1-bit bitmap that reaches the bottom row by repeats and then scrolls once
// for every 7 rows, so the time is nearly all scroll steps; per_step is the time of one.
// Full width, since a narrow bitmap on a blank screen moves only its own columns.
void BM_ScrollStep(benchmark::State& state) {
  TestPicture t(Adapter::Vga);
  const int steps = static_cast<int>(state.range(0));
  const uint8_t row = 0x80 | 80;                              // one row: 80 bytes of the next value
  Bytes rows = {row, 0xAA, 0x00, 255, 0x00, 212, row, 0x55};  // row 469 ends at y = 478
  for (int i = 0; i < steps - 1; ++i) {
    for (int k = 0; k < 7; ++k) rows.insert(rows.end(), {row, 0x3C});
  }
  LoadBitmap(t, BitmapRecord(640, static_cast<uint16_t>(469 + 7 * (steps - 1)), 1, rows));
  for (auto _ : state) {
    DrawLoadedBitmap(t);
    benchmark::DoNotOptimize(t.graph.screen.Pixels[471 * 640 + 315]);
  }
  state.counters["per_step"] = benchmark::Counter(
      steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScrollStep)->Arg(200)->Unit(benchmark::kMillisecond);

// 640 x 2000, 1 bit, all 0xFF runs: 1.28 million pixels and about 220 scroll steps.
void BM_TallBitmap(benchmark::State& state) {
  TestPicture t(Adapter::Vga);
  const uint32_t total = 80 * 2000;
  Bytes rows;
  for (uint32_t i = 0; i < total; i += 255) {
    rows.push_back(0x80);
    rows.push_back(static_cast<uint8_t>(total - i < 255 ? total - i : 255));
  }
  LoadBitmap(t, BitmapRecord(640, 2000, 1, rows));
  for (auto _ : state) {
    DrawLoadedBitmap(t);
    benchmark::DoNotOptimize(t.graph.screen.Pixels[471 * 640]);
  }
}
BENCHMARK(BM_TallBitmap)->Unit(benchmark::kMillisecond);

}  // namespace
