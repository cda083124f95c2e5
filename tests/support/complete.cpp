// The complete rendering harness: a TestPicture whose screen is the Svga one.
#include "tests/support/complete.h"

CompletePicture::CompletePicture(int width, int height)
    : picture(Adapter::Svga), store(std::make_unique<CompleteStore>()) {
  SetSvgaSize(picture.graph, width, height);
  int driver = 0, mode = 0;
  InitGraph(picture.graph, driver, mode, "");
}

bool CompletePicture::Draw(const Bytes& bytes, const char* caption) {
  picture.Load(bytes);
  GraphDefaults(picture.graph);
  ClearDevice(picture.graph);
  const int length = caption ? static_cast<int>(std::string(caption).size()) : 0;
  return DrawCompletePicture(picture.pass, *store, caption, length);
}

bool CompletePicture::DrawRecords(uint16_t width, uint16_t height, const Bytes& records) {
  WpgWriter w(width, height);
  w.Raw(records).End();
  return Draw(w.Data());
}

uint32_t CompletePicture::Rgb(int x, int y) const {
  const Screen& s = picture.graph.screen;
  if (x < 0 || y < 0 || x >= s.Width || y >= s.Height) return 0;
  const uint8_t* c = s.Palette[s.Pixels[y * s.Width + x]];
  return uint32_t{c[0]} << 16 | c[1] << 8 | c[2];
}

std::string CompletePicture::Area(int x, int y, int w, int h, uint32_t rgb) const {
  std::string out;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const uint32_t p = Rgb(x + col, y + row);
      out += p == rgb ? '#' : p == Paper ? '.' : 'o';
    }
    out += '\n';
  }
  return out;
}

int CompletePicture::Count(uint32_t rgb) const {
  const Screen& s = picture.graph.screen;
  int n = 0;
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x) n += Rgb(x, y) == rgb;
  return n;
}

Bytes Rec(uint8_t type, const Bytes& data) {
  return Cat({RecordHeader(type, static_cast<uint32_t>(data.size())), data});
}

Bytes SignedPoints(std::initializer_list<std::pair<int16_t, int16_t>> points) {
  Bytes out;
  for (const auto& p : points) {
    const Bytes w = Words({static_cast<uint16_t>(p.first), static_cast<uint16_t>(p.second)});
    out.insert(out.end(), w.begin(), w.end());
  }
  return out;
}
