// The complete rendering harness: a TestPicture whose screen is the Svga one.
#include "tests/support/complete.h"

// The size is set before InitGraph so that graphics mode starts with it. Driver and mode are
// variables because InitGraph takes them by reference; driver 0 asks for detection.
CompletePicture::CompletePicture(int width, int height) : picture(Adapter::Svga) {
  SetSvgaSize(picture.graph, width, height);
  int driver = 0, mode = 0;
  InitGraph(picture.graph, driver, mode, "");
  UseComplete(picture.session);
  picture.options.Render = RenderMode::Complete;
}

// A null caption means none. The caption is cleared once the drawing is done, so it lasts for this
// one draw, and the result is kept aside until then.
bool CompletePicture::Draw(const Bytes& bytes, const char* caption) {
  picture.Load(bytes);
  picture.options.Caption = caption ? caption : "";
  const bool drawn = picture.Draw();
  picture.options.Caption = {};
  return drawn;
}

// The records must already carry their own headers, as Rec makes them; only the file's start and
// its end record are added here.
bool CompletePicture::DrawRecords(uint16_t width, uint16_t height, const Bytes& records) {
  WpgWriter w(width, height);
  w.Raw(records).End();
  return Draw(w.Data());
}

// Looks the pixel's index up in the palette and packs it as 0xRRGGBB, so {0x12, 0x34, 0x56} gives
// 0x123456. Positions off the screen give 0, which a caller can't tell from black.
uint32_t CompletePicture::Rgb(int x, int y) const {
  const Screen& s = picture.graph.screen;
  if (x < 0 || y < 0 || x >= s.Width || y >= s.Height) return 0;
  const uint8_t* c = s.Palette[s.Pixels[y * s.Width + x]];
  return uint32_t{c[0]} << 16 | c[1] << 8 | c[2];
}

// One line of text per pixel row, each ending in a newline: '#' for the wanted colour, '.' for
// paper, 'o' for anything else. The wanted colour is tested first, so asking for Paper itself
// gives '#'. Cells off the screen count as colour 0.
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

// Compares colours, not indices, so pixels of different palette entries with the same colour are
// all counted.
int CompletePicture::Count(uint32_t rgb) const {
  const Screen& s = picture.graph.screen;
  int n = 0;
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x) n += Rgb(x, y) == rgb;
  return n;
}

// The header's length is taken from the data and covers the data alone, so the two can't disagree.
Bytes Rec(uint8_t type, const Bytes& data) {
  return Cat({RecordHeader(type, static_cast<uint32_t>(data.size())), data});
}

// Words takes unsigned values, so negative coordinates pass as their two's complement bits: -300
// becomes 0xFED4. Each point is x, then y.
Bytes SignedPoints(std::initializer_list<std::pair<int16_t, int16_t>> points) {
  Bytes out;
  for (const auto& p : points) {
    const Bytes w = Words({static_cast<uint16_t>(p.first), static_cast<uint16_t>(p.second)});
    out.insert(out.end(), w.begin(), w.end());
  }
  return out;
}

// Counts inside the records are written by hand and must match what follows: the records of type 6
// and 8 announce 3 points, and the one of type 19 announces 7. Some of the latter's points lie
// outside the 6000 by 4000 page on purpose of coverage, with negative coordinates and a y of 5000.
Bytes EveryCompleteRecord() {
  WpgWriter w(6000, 4000);
  // Counts bytes, not characters: 0xC3 0xBC is one letter in two bytes. Change it together with
  // the text in the type 12 record.
  const uint16_t textLength = 11;
  w.Raw(Cat({Rec(14, Cat({Words({16, 2}), {0x12, 0x34, 0x56, 0x65, 0x43, 0x21}})),
             Rec(25, {0, 2, 0, 15, 0}),
             Rec(1, {1, 40}),
             Rec(2, Cat({{1, 16}, Words({30})})),
             Rec(5, Points({{100, 100}, {5000, 3000}})),
             Rec(6, Cat({Words({3}), Points({{200, 200}, {3000, 200}, {3000, 3500}})})),
             Rec(7, Points({{400, 400}, {2000, 1000}})),
             Rec(1, {5, 17}),
             Rec(8, Cat({Words({3}), Points({{300, 300}, {4000, 600}, {2500, 3800}})})),
             Rec(2, Cat({{2, 1}, Words({0})})),
             Rec(9, Cat({Points({{3000, 2000}, {1500, 900}}), Words({30, 0, 360, 0})})),
             Rec(9, Cat({Points({{3000, 2000}, {800, 800}}), Words({0, 45, 200, 0})})),
             Rec(1, {0, 0}),
             Rec(19, Cat({Words({0, 0, 7}), SignedPoints({{100, 3900},
                                                          {-300, 2000},
                                                          {1500, 5000},
                                                          {2000, 2000},
                                                          {2500, -500},
                                                          {4000, 3000},
                                                          {5900, 100}})})),
             Rec(11, Cat({Words({4, 2, 4, 75, 75}), {0x02, 0x16, 0x24, 0x00, 0x01}})),
             Rec(20, Cat({Words({0x8000 | 30, 4000, 500, 5500, 1500, 4, 2, 8, 72, 72}),
                          {0x84, 200, 0x00, 0x01}})),
             Rec(13, Cat({Words({300, 500, 0, 0, 0, 0, 0, 0x1950}), {0, 1, 3, 16}, Words({15})})),
             Rec(12, Cat({Words({textLength}),
                          SignedPoints({{3000, 3500}}),
                          {'G', 'l', 0xC3, 0xBC, 'c', 'k', ' ', 'W', 'P', 'G', '!'}})),
             Rec(3, {1, 2, 3}),
             Rec(4, Cat({Words({1}), Points({{1, 1}})})),
             Rec(10, {0}),
             Rec(17, Cat({Words({0, 0, 72, 72}), Text("%!PS")})),
             Rec(18, Words({15, 0, 0, 6000, 4000})),
             Rec(21, Words({10, 0, 0, 0, 0, 6000, 4000})),
             Rec(22, {}),
             Rec(23, {1}),
             Rec(27, Text("%!PS"))}))
      .End();
  return w.Data();
}
