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
constexpr uint8_t CompleteBit = 0x20;

struct FuzzRun {
  std::unique_ptr<GraphState> graph[AdapterCount];
  std::unique_ptr<GraphState> svga;  // complete rendering's 640 x 480 screen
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
  const bool complete = (data[0] & CompleteBit) != 0;
  const int mode = data[0] % AdapterCount;
  std::unique_ptr<GraphState>& screen = complete ? run.svga : run.graph[mode];
  if (!screen) {
    screen = std::make_unique<GraphState>();
    InitHeadlessGraph(*screen, complete ? Adapter::Svga : static_cast<Adapter>(mode));
  }
  GraphState& g = *screen;

  Session& s = *run.session;
  if (complete) UseComplete(s);
  UseBuffer(s, run.buffer.get(), FullBufferSize);
  TakeAspect(s, g);
  ByteFile file;
  OpenMemoryFile(data + 1, size - 1, file);
  const bool wpg = StartFile(s, file);
  if (wpg) {
    DrawPass(s, g,
             PassOptions{.MonoBitmaps = (data[0] & MonoBit) != 0,
                         .LoadPalette = (data[0] & PaletteBit) != 0,
                         .Render = complete ? RenderMode::Complete : RenderMode::Classic});
  }
  EndFile(s);
  return wpg;
}
