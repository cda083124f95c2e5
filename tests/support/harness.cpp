// The in-process drawing harness: one headless device, reader, frame and palette per test,
// built fresh, and a scripted key source that answers a chosen poll.
#include "tests/support/harness.h"

#include <cstring>

namespace {

// The key script is process-wide because PassOptions takes a plain function pointer.
// An empty file still needs a non-null place for the in-memory file to point at.
const uint8_t NoBytes[1] = {};
const uint8_t* FileBytes(const Bytes& b) {
  return b.empty() ? NoBytes : b.data();
}

int keyAtPoll = 0;
int polls = 0;

}  // namespace

void ScriptKeyAt(int poll) {
  keyAtPoll = poll;
  polls = 0;
}

int KeyPolls() {
  return polls;
}

bool HarnessKeyWaiting() {
  ++polls;
  return keyAtPoll > 0 && polls >= keyAtPoll;
}

TestReader::TestReader(const Bytes& b, uint16_t bufferSize)
    : bytes(b), buffer(new uint8_t[bufferSize]) {
  std::memset(buffer.get(), 0, bufferSize);
  OpenMemoryFile(FileBytes(bytes), bytes.size(), file);
  reader.FileBuffer = buffer.get();
  reader.BufferSize = bufferSize;
  reader.File = &file;
  StartBuffer(reader);
}

TestPicture::TestPicture(Adapter adapter, uint16_t bufferSize)
    : graph(*new GraphState),
      session(*new Session),
      store(session.store),
      reader(session.reader),
      frame(session.frame),
      palette(session.palette),
      options{.KeyWaiting = HarnessKeyWaiting},
      pass{.reader = reader,
           .frame = frame,
           .palette = palette,
           .graph = graph,
           .store = store,
           .options = options},
      graph_(&graph),
      session_(&session),
      buffer_(new uint8_t[bufferSize]) {
  InitHeadlessGraph(graph, adapter);
  UseBuffer(session, buffer_.get(), bufferSize);
  TakeAspect(session, graph);
  ResetPalette(palette);
  ScriptKeyAt(0);
}

TestPicture::~TestPicture() = default;

void TestPicture::Load(const Bytes& bytes) {
  bytes_ = bytes;
  OpenMemoryFile(FileBytes(bytes_), bytes_.size(), file);
  StartFile(session, file);
}

bool TestPicture::Draw() {
  return DrawPass(session, graph, options);
}

void TestPicture::LoadRecords(uint16_t width, uint16_t height, const Bytes& records) {
  WpgWriter w(width, height);
  w.Raw(records);
  Load(w.Data());
  GraphDefaults(graph);
  ClearDevice(graph);
  RewindBuffer(reader);
  ReadRecordHeader(reader);
  StartPicture(pass);
  ResetPalette(palette);
}

int TestPicture::Pixel(int x, int y) const {
  return GetPixel(graph, x, y);
}

std::string TestPicture::Area(int x, int y, int w, int h, int c) const {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      int p = Pixel(x + col, y + row);
      if (p == 0) {
        out += '.';
      } else if (c >= 0) {
        out += p == c ? '#' : hex[p & 15];
      } else {
        out += hex[p & 15];
      }
    }
    out += '\n';
  }
  return out;
}
