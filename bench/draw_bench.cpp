// Whole drawing passes on the headless VGA screen, as the show and wpg2png run them
// (GraphDefaults, ClearDevice, DrawPicture): each demo picture and the generated set of
// bench/pictures.h. Also one skip of the largest record length. Bytes are built and loaded
// once, before the timed loop; the file is in memory, so no read calls are timed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/pictures.h"
#include "tests/support/harness.h"
#include "tests/support/samples.h"

namespace {

constexpr uint8_t UnknownRecord = 3;  // a type the viewer passes over

void DrawPass(benchmark::State& state, const Bytes& bytes) {
  TestPicture t(Adapter::Vga);
  t.Load(bytes);
  ScriptKeyAt(0);
  for (auto _ : state) {
    if (!t.Draw()) state.SkipWithError("the picture does not start with a Start record");
    benchmark::DoNotOptimize(t.graph.screen.Pixels[240 * 640 + 320]);
  }
  state.SetItemsProcessed(state.iterations());  // items: drawing passes
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024;
}

// Demo pictures by name (BM_DrawPass/SHAPES), then the generated set.
[[maybe_unused]] const bool registered = [] {
  for (const DemoPicture& p : DemoPictures()) {
    const std::string name = "BM_DrawPass/" + p.Name.substr(0, p.Name.find('.'));
    benchmark::RegisterBenchmark(name.c_str(), DrawPass, p.Data)->Unit(benchmark::kMicrosecond);
  }
  for (const BenchPicture& p : BenchPictures()) {
    const std::string name = "BM_DrawPass/" + p.Name;
    benchmark::RegisterBenchmark(name.c_str(), DrawPass, p.Data)->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

// One SkipRecord of a record of type 3 whose header states range(0) bytes, in a file that
// holds 200,000 bytes after it: inside the block, across blocks, and 2^31 - 1 (past the end
// of the file). The reader is put back where the record's data starts before each skip.
void BM_SkipRecord(benchmark::State& state) {
  const uint32_t length = static_cast<uint32_t>(state.range(0));
  WpgWriter w(BenchWidth, BenchHeight);
  w.Record(UnknownRecord, Bytes(200000, 0x55), length, 6).End();
  TestPicture t(Adapter::Vga);
  t.Load(w.Data());
  RewindBuffer(t.reader);
  ReadRecordHeader(t.reader);  // the Start record
  SkipRecord(t.pass);
  ReadRecordHeader(t.reader);
  const Reader at = t.reader;
  const uint64_t position = FilePos(t.file);
  for (auto _ : state) {
    t.reader = at;
    SeekFile(t.file, position);
    SkipRecord(t.pass);
    benchmark::DoNotOptimize(t.reader.ReadPos);
  }
}
BENCHMARK(BM_SkipRecord)->Arg(1000)->Arg(100000)->Arg(2147483647)->Unit(benchmark::kMicrosecond);

}  // namespace
