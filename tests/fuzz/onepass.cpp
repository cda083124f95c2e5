// One drawing pass of the show over any bytes: the state of a whole run is built once and
// reused, and the FileBuffer is cleared for every input so that each one is reproducible.
#include "tests/fuzz/onepass.h"

#include <cstring>
#include <memory>

#include "driver/run.h"
#include "platform/graph/graph.h"
#include "wpg/pass.h"

namespace {

constexpr uint8_t MonoBit = 0x08;
constexpr uint8_t PaletteBit = 0x10;

struct FuzzRun {
  std::unique_ptr<GraphState> graph[AdapterCount];
  std::unique_ptr<HandlerStore> store = std::make_unique<HandlerStore>();
  std::unique_ptr<uint8_t[]> buffer = std::make_unique<uint8_t[]>(FullBufferSize);
};

FuzzRun& TheFuzzRun() {
  static FuzzRun run;
  return run;
}

bool NoKey() {
  return false;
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

  std::memset(run.buffer.get(), 0, FullBufferSize);
  ByteFile file;
  OpenMemoryFile(data + 1, size - 1, file);
  Reader reader;
  reader.FileBuffer = run.buffer.get();
  reader.BufferSize = FullBufferSize;
  reader.File = &file;
  StartBuffer(reader);
  if (!HasWpgHeader(reader)) return false;

  PictureFrame frame;
  uint16_t ax = 0, ay = 0;
  GetAspectRatio(g, ax, ay);
  frame.AspectX = ax;
  frame.AspectY = ay;
  Palette palette;
  GraphDefaults(g);
  ClearDevice(g);
  Pass pass{
      reader, frame, palette, g, *run.store, (data[0] & MonoBit) != 0, (data[0] & PaletteBit) != 0,
      NoKey};
  DrawPicture(pass, nullptr, 0);
  return true;
}
