// The drawing operations of the kit on the headless VGA screen: a full-screen bar, a
// triangle covering half the screen, 10,000 lines of length 100, and one full-width band
// of 8 rows copied out and back as the bitmap scroller does, and one window frame mapped
// by each scaling rule. Set-up stays outside the loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/graph/graph.h"

namespace {

std::unique_ptr<GraphState> VgaGraph() {
  auto g = std::make_unique<GraphState>();
  InitHeadlessGraph(*g, Adapter::Vga);
  GraphDefaults(*g);
  return g;
}

void BM_BarFullScreen(benchmark::State& state) {
  auto g = VgaGraph();
  for (auto _ : state) {
    Bar(*g, 0, 0, 639, 479);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_BarFullScreen);

void BM_FillPolyHalfScreen(benchmark::State& state) {
  auto g = VgaGraph();
  const GraphPoint tri[] = {{0, 0}, {639, 0}, {0, 479}, {0, 0}};
  for (auto _ : state) {
    FillPoly(*g, 4, tri);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillPolyHalfScreen);

void BM_Lines(benchmark::State& state) {
  auto g = VgaGraph();
  constexpr int Count = 10000;
  std::vector<int> ends(4 * Count);
  for (int i = 0; i < Count; ++i) {
    // Length 100 in every direction, spread over the screen.
    const double a = i * 2.399963;
    const int x = 100 + (i * 37) % 440, y = 100 + (i * 91) % 280;
    ends[4 * i] = x;
    ends[4 * i + 1] = y;
    ends[4 * i + 2] = x + static_cast<int>(std::lround(100 * std::cos(a)));
    ends[4 * i + 3] = y + static_cast<int>(std::lround(100 * std::sin(a)));
  }
  for (auto _ : state) {
    for (int i = 0; i < Count; ++i) {
      Line(*g, ends[4 * i], ends[4 * i + 1], ends[4 * i + 2], ends[4 * i + 3]);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_Lines)->Unit(benchmark::kMillisecond);

void BM_ImageBand(benchmark::State& state) {
  auto g = VgaGraph();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) PutPixel(*g, x, y, (x ^ y) & 15);
  }
  static uint8_t buffer[5000];
  for (auto _ : state) {
    GetImage(*g, 0, 200, 639, 207, buffer);
    PutImage(*g, 0, 192, buffer, CopyPut);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ImageBand)->Unit(benchmark::kMicrosecond);

// One window frame: the screen mapped through the rule's steps into a 1440 x 1080 picture
// area (a 1920 x 1080 display), for the VGA and the CGA screen.
void BM_WindowFrame(benchmark::State& state) {
  const ScaleRule rule = static_cast<ScaleRule>(state.range(0));
  auto g = std::make_unique<GraphState>();
  InitHeadlessGraph(*g, state.range(1) ? Adapter::Cga : Adapter::Vga);
  for (int i = 0; i < g->screen.Width * g->screen.Height; ++i) {
    g->screen.Pixels[i] = static_cast<uint8_t>(i / 7 % 16);
  }
  const ViewArea a = ScaleArea(1920, 1080, g->screen.Adapter, rule);
  std::vector<ScaleStep> cols(a.W), rows(a.H);
  ScaleSteps(rule, g->screen.Width, a.W, cols.data());
  ScaleSteps(rule, g->screen.Height, a.H, rows.data());
  std::vector<uint8_t> line(a.W * 6), rgb(a.W * a.H * 3);
  for (auto _ : state) {
    MapScreenSteps(g->screen, cols.data(), a.W, rows.data(), a.H, rgb.data(), a.W * 3,
                   line.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rgb.size()));
}
BENCHMARK(BM_WindowFrame)
    ->ArgNames({"rule", "cga"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
