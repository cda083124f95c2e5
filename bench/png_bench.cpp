// The PNG writer alone (the one the show's snapshots and wpg2png share): a drawn screen
// written to a file of a temporary folder, again and again with one PngWriter, as a run of
// many pictures does. On the VGA screen (4 bits a pixel) a sample and the busy clip-art
// benchmark picture; on the CGA screen (1 bit) the sample at its own size and mapped onto
// 640 x 480 (--aspect).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/pictures.h"
#include "platform/video/png.h"
#include "tests/support/harness.h"
#include "tests/support/samples.h"

namespace {

struct PngCase {
  const char* Name;
  Adapter Which;
  bool Aspect;
  Bytes Picture;
};

void WritePng(benchmark::State& state, const PngCase& c) {
  TestPicture t(c.Which);
  t.Load(c.Picture);
  ScriptKeyAt(0);
  if (!t.Draw()) state.SkipWithError("the picture does not start with a Start record");
  char dir[] = "/tmp/glimro-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = std::string(dir) + "/S.png";
  int w = 0, h = 0;
  if (c.Aspect) BaseSize(c.Which, w, h);
  PngWriter png;
  for (auto _ : state) {
    if (!WriteSnapshot(png, t.graph.screen, path.c_str(), w, h))
      state.SkipWithError("the PNG file was not written");
  }
  state.counters["png_kb"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
  std::filesystem::remove_all(dir);
}

[[maybe_unused]] const bool registered = [] {
  Bytes shapes, clipArt;
  for (const DemoPicture& p : DemoPictures()) {
    if (p.Name == "SHAPES.WPG") shapes = p.Data;
  }
  for (const BenchPicture& p : BenchPictures()) {
    if (p.Name == "Vector64K") clipArt = p.Data;
  }
  static const PngCase cases[] = {{"VGA/SHAPES", Adapter::Vga, false, shapes},
                                  {"VGA/Vector64K", Adapter::Vga, false, clipArt},
                                  {"CGA/SHAPES", Adapter::Cga, false, shapes},
                                  {"CGA/SHAPES/aspect", Adapter::Cga, true, shapes}};
  for (const PngCase& c : cases) {
    benchmark::RegisterBenchmark((std::string("BM_PngWriter/") + c.Name).c_str(), WritePng, c)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
