// The PNG writer alone (the one the show's snapshots and wpg2png share): a drawn screen
// written to a new file of a temporary folder, again and again with one PngWriter, as a
// run of many pictures does. On the VGA screen (4 bits a pixel) a sample and the busy clip-art
// benchmark picture; on the CGA screen (1 bit) the sample at its own size and mapped onto
// 640 x 480 (--aspect); on the 256-colour Svga screen of complete rendering (8 bits) a
// Dia-made picture of samples/dia at 640 x 480.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/pictures.h"
#include "platform/video/png.h"
#include "tests/support/complete.h"
#include "tests/support/harness.h"
#include "tests/support/samples.h"

namespace {

struct PngCase {
  const char* Name;
  Adapter Which;  // Svga: complete rendering at 640 x 480
  bool Aspect;
  Bytes Picture;
};

void WritePng(benchmark::State& state, const PngCase& c) {
  std::unique_ptr<TestPicture> classic;
  std::unique_ptr<CompletePicture> complete;
  if (c.Which == Adapter::Svga) {
    complete = std::make_unique<CompletePicture>(640, 480);
  } else {
    classic = std::make_unique<TestPicture>(c.Which);
  }
  TestPicture& t = complete ? complete->picture : *classic;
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
    // Each write makes a new file, as a conversion into a new folder does: replacing one
    // costs ext4 a flush of its data at the rename, which is not the writer's time.
    state.PauseTiming();
    unlink(path.c_str());
    state.ResumeTiming();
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
  std::ifstream in(std::string(GLIMRO_SOURCE_DIR) + "/samples/dia/RECYCLE.WPG", std::ios::binary);
  const Bytes dia(std::istreambuf_iterator<char>(in), {});
  static const PngCase cases[] = {{"VGA/SHAPES", Adapter::Vga, false, shapes},
                                  {"VGA/Vector64K", Adapter::Vga, false, clipArt},
                                  {"CGA/SHAPES", Adapter::Cga, false, shapes},
                                  {"CGA/SHAPES/aspect", Adapter::Cga, true, shapes},
                                  {"SVGA/RECYCLE", Adapter::Svga, false, dia}};
  for (const PngCase& c : cases) {
    benchmark::RegisterBenchmark((std::string("BM_PngWriter/") + c.Name).c_str(), WritePng, c)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
