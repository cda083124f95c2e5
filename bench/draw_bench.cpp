// Whole drawing passes on the headless VGA screen, as the show and wpg2png run them
// (GraphDefaults, ClearDevice, DrawPicture): each demo picture and a generated set of two
// 64 KB vector pictures, a 640 x 480 8-bit bitmap and a text-heavy picture. Also PNG
// writing alone, and one skip of the largest record length. Bytes are built and loaded
// once, before the timed loop; the file is in memory, so no read calls are timed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/video/png.h"
#include "tests/support/harness.h"
#include "tests/support/samples.h"

namespace {

constexpr uint16_t Width = 9600, Height = 7200;  // WPG units of the pictures, 4:3
constexpr uint8_t UnknownRecord = 3;             // a type the viewer passes over

// How a generated vector picture is made: polygons of Corners corners (a range) and Radius
// WPG units, each followed by Lines lines of at most Reach units, until the file is just
// under 64 KB.
struct VectorStyle {
  uint16_t MinCorners, MaxCorners;
  uint16_t MinRadius, MaxRadius;
  int Lines;
  uint16_t Reach;
};
// Clip art: curved outlines of many corners, shapes of 10 to 40 pixels, short strokes;
// the shapes cover the screen about three times over.
constexpr VectorStyle ClipArt = {12, 40, 150, 600, 3, 1500};
// A stress case: few-cornered shapes of 20 to 80 pixels and lines across the screen; the
// shapes cover it about twenty times over.
constexpr VectorStyle Dense = {3, 12, 300, 1200, 2, 9600};

Bytes VectorPicture(const VectorStyle& v) {
  WpgWriter w(Width, Height);
  std::mt19937 rng(64);
  auto between = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
  auto point = [](double x, double y) {
    return std::make_pair(static_cast<uint16_t>(std::clamp(x, 0.0, Width - 1.0)),
                          static_cast<uint16_t>(std::clamp(y, 0.0, Height - 1.0)));
  };
  for (int i = 0; w.Size() < 65536 - 400; ++i) {
    w.Record(1, FillAttributes(static_cast<uint8_t>(i % 12), static_cast<uint8_t>(1 + i % 15)));
    w.Record(2, LineAttributes(1, static_cast<uint8_t>(i % 16), static_cast<uint16_t>(i % 4 * 8)));
    const int n = between(v.MinCorners, v.MaxCorners);
    const double cx = between(0, Width - 1), cy = between(0, Height - 1);
    Bytes poly = Words({static_cast<uint16_t>(n)});
    for (int k = 0; k < n; ++k) {
      const double a = 2 * 3.14159265358979 * k / n, r = between(v.MinRadius, v.MaxRadius);
      poly = Cat({poly, Points({point(cx + r * std::cos(a), cy + r * std::sin(a))})});
    }
    w.Record(8, poly);
    for (int k = 0; k < v.Lines; ++k) {
      const double x = between(0, Width - 1), y = between(0, Height - 1);
      w.Record(5, Points({point(x, y),
                          point(x + between(-v.Reach, v.Reach), y + between(-v.Reach, v.Reach))}));
    }
  }
  return w.End().Data();
}

// 640 x 480 pixels of 8 bits: a pattern that keeps few runs, so most bytes are literal.
Bytes BitmapPicture() {
  Bytes rows(640 * 480);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 37 + i / 640);
  WpgWriter w(Width, Height);
  w.Record(11, BitmapData(640, 480, 8, rows, false));
  return w.End().Data();
}

// 60 fitted texts in boxes of every shape, each in its colour, and 20 fixed texts of three
// lines.
Bytes TextPicture() {
  WpgWriter w(Width, Height);
  w.Record(25, BackgroundColour(15));
  for (int i = 0; i < 60; ++i) {
    const uint16_t x = static_cast<uint16_t>(i % 6 * 1600), y = static_cast<uint16_t>(i / 6 * 720);
    const uint16_t wide = static_cast<uint16_t>(600 + i % 5 * 200),
                   high = static_cast<uint16_t>(300 + i % 3 * 200);
    w.Record(24, FittedText(x, y, static_cast<uint16_t>(x + wide), static_cast<uint16_t>(y + high),
                            Cat({ColourCode(static_cast<uint8_t>(1 + i % 14)),
                                 Text("Slide " + std::to_string(i) + "\r\nfitted text")})));
  }
  for (int i = 0; i < 20; ++i) {
    w.Record(2, LineAttributes(1, static_cast<uint8_t>(i % 16), 0));
    w.Record(26, Text("Fixed text, line one\r\nline two of the note\r\nand line three"));
  }
  return w.End().Data();
}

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
  benchmark::RegisterBenchmark("BM_DrawPass/Vector64K", DrawPass, VectorPicture(ClipArt))
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_DrawPass/Vector64KDense", DrawPass, VectorPicture(Dense))
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_DrawPass/Bitmap640x480x8", DrawPass, BitmapPicture())
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_DrawPass/TextHeavy", DrawPass, TextPicture())
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

// PNG writing alone (the snapshot writer that the show and wpg2png share), at the screen's
// own size (VGA) and with the CGA screen mapped onto 640 x 480 (--aspect). Into a
// temporary folder of the host.
void BM_Snapshot(benchmark::State& state) {
  const bool cga = state.range(0) != 0;
  TestPicture t(cga ? Adapter::Cga : Adapter::Vga);
  for (const DemoPicture& p : DemoPictures()) {
    if (p.Name == "SHAPES.WPG") t.Load(p.Data);
  }
  t.Draw();
  char dir[] = "/tmp/glimro-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = std::string(dir) + "/S.png";
  const int w = cga ? 640 : 0, h = cga ? 480 : 0;
  for (auto _ : state) {
    if (!WriteSnapshot(t.graph.screen, path.c_str(), w, h))
      state.SkipWithError("the PNG file was not written");
  }
  state.counters["png_kb"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Snapshot)->ArgNames({"cga_aspect"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One SkipRecord of a record of type 3 whose header states range(0) bytes, in a file that
// holds 200,000 bytes after it: inside the block, across blocks, and 2^31 - 1 (past the end
// of the file). The reader is put back where the record's data starts before each skip.
void BM_SkipRecord(benchmark::State& state) {
  const uint32_t length = static_cast<uint32_t>(state.range(0));
  WpgWriter w(Width, Height);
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
