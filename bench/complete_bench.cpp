// Complete rendering passes (GraphDefaults, ClearDevice, DrawCompletePicture) of the
// Dia-made clip art in samples/dia, the typical pictures of a recent writer, on the Svga
// screen at 640 x 480 (the show's) and at 1920 x 1440; and of the demo picture of every
// record type complete rendering draws. Files are read and loaded once, before the timed
// loop.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/complete.h"

namespace {

struct Size {
  int W, H;
};
constexpr Size Sizes[] = {{640, 480}, {1920, 1440}};

void CompletePass(benchmark::State& state, const Bytes& bytes, Size size) {
  CompletePicture t(size.W, size.H);
  t.picture.Load(bytes);
  ScriptKeyAt(0);
  for (auto _ : state) {
    if (!t.picture.Draw()) state.SkipWithError("the picture does not start with a Start record");
    benchmark::DoNotOptimize(t.picture.graph.screen.Pixels[0]);
  }
  state.SetItemsProcessed(state.iterations());  // items: drawing passes
  state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024;
}

void Register(const std::string& name, const Bytes& bytes) {
  for (const Size& s : Sizes) {
    const std::string full =
        "BM_CompletePass/" + name + "/" + std::to_string(s.W) + "x" + std::to_string(s.H);
    benchmark::RegisterBenchmark(full.c_str(), CompletePass, bytes, s)
        ->Unit(benchmark::kMicrosecond);
  }
}

[[maybe_unused]] const bool registered = [] {
  const std::filesystem::path dir = std::filesystem::path(GLIMRO_SOURCE_DIR) / "samples" / "dia";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".WPG") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    Register(path.stem().string(), Bytes(std::istreambuf_iterator<char>(in), {}));
  }
  Register("EveryRecord", EveryCompleteRecord());
  return true;
}();

}  // namespace
