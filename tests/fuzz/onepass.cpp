// One drawing pass of the show over any bytes: the session and the screens are built once
// and reused, and the FileBuffer is cleared for every input so that each one is
// reproducible.
#include "tests/fuzz/onepass.h"

#include <memory>

#include "platform/graph/graph.h"
#include "wpg/session.h"

namespace {

constexpr uint8_t MonoBit = 0x08;
constexpr uint8_t PaletteBit = 0x10;

struct FuzzRun {
  std::unique_ptr<GraphState> graph[AdapterCount];
  std::unique_ptr<Session> session = std::make_unique<Session>();
  std::unique_ptr<uint8_t[]> buffer = std::make_unique<uint8_t[]>(FullBufferSize);
};

FuzzRun& TheFuzzRun() {
  static FuzzRun run;
  return run;
}

}  // namespace

bool RunOnePass(const uint8_t* data, size_t size) {
  if (size == 0) return false;
  FuzzRun& run = TheFuzzRun();
  const int mode = data[0] % AdapterCount;
  if (!run.graph[mode]) {
    run.graph[mode] = std::make_unique<GraphState>();
    InitHeadlessGraph(*run.graph[mode], static_cast<Adapter>(mode));
  }
  GraphState& g = *run.graph[mode];

  Session& s = *run.session;
  UseBuffer(s, run.buffer.get(), FullBufferSize);
  TakeAspect(s, g);
  ByteFile file;
  OpenMemoryFile(data + 1, size - 1, file);
  const bool wpg = StartFile(s, file);
  if (wpg) {
    DrawPass(s, g,
             PassOptions{.MonoBitmaps = (data[0] & MonoBit) != 0,
                         .LoadPalette = (data[0] & PaletteBit) != 0});
  }
  EndFile(s);
  return wpg;
}
