// Everything one drawing pass needs, on the headless device, for in-process tests:
// a GraphState in the chosen adapter and a drawing session (reader, frame, palette and the
// handlers' fixed storage) over an in-memory file.
#pragma once

#include <memory>
#include <string>

#include "tests/support/wpgwriter.h"
#include "wpg/session.h"

// The key source of every harness pass: no key, until the poll that ScriptKeyAt names;
// from that poll on a key stays waiting (nothing takes it in a drawing pass).
void ScriptKeyAt(int poll);  // 1 is the next poll; 0 or less: never
int KeyPolls();              // polls since the last ScriptKeyAt
bool HarnessKeyWaiting();

// A Reader alone over an in-memory file, for the reader's own tests: a zero-filled
// FileBuffer of bufferSize bytes, the file opened and StartBuffer done.
struct TestReader {
  TestReader(const Bytes& bytes, uint16_t bufferSize);
  TestReader(const TestReader&) = delete;
  TestReader& operator=(const TestReader&) = delete;

  Bytes bytes;
  std::unique_ptr<uint8_t[]> buffer;
  ByteFile file;
  Reader reader;
};

class TestPicture {
 public:
  // The FileBuffer is zero-filled, as start-up leaves it; the aspect ratio is the mode's.
  // Also resets the key script (no key).
  explicit TestPicture(Adapter adapter = Adapter::Vga, uint16_t bufferSize = 40000);
  ~TestPicture();
  TestPicture(const TestPicture&) = delete;
  TestPicture& operator=(const TestPicture&) = delete;

  // Opens bytes as the file being shown and begins its turn (StartFile: HasBitmap
  // cleared, StartBuffer).
  void Load(const Bytes& bytes);
  // The drawing pass with options (DrawPass: GraphDefaults, ClearDevice and DrawPicture);
  // false when the first record is not a Start record.
  bool Draw();
  // Loads the bytes after a header of a Start record, so a handler can be called alone:
  // GraphDefaults, ClearDevice, RewindBuffer, the Start header, StartPicture (which paints
  // the background bar unless a bitmap is seen; ClearDevice after it for a black screen)
  // and the palette reset. ReadPos is left on the first byte of records.
  void LoadRecords(uint16_t width, uint16_t height, const Bytes& records);

  int Pixel(int x, int y) const;
  // The w x h area at (x, y) as rows of characters: '.' for colour 0, '#' for colour c
  // when c is given, else the colour as a hex digit; rows end in '\n'.
  std::string Area(int x, int y, int w, int h, int c = -1) const;

  GraphState& graph;
  Session& session;
  HandlerStore& store;  // the parts of session, by their own names
  Reader& reader;
  PictureFrame& frame;
  Palette& palette;
  ByteFile file;
  // The options of Draw and of every handler called with pass: no caption, no /M or /P,
  // the scripted key source.
  PassOptions options;
  Pass pass;

 private:
  std::unique_ptr<GraphState> graph_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<uint8_t[]> buffer_;
  Bytes bytes_;
};
