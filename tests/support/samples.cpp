// The demo pictures: vector shapes, line styles, fills, polygons, ellipses, a colour map
// with a background record, bitmaps of four depths, fitted and fixed text, and one picture
// of every record type. All are 9600 x 7200 WPG units (4:3).
#include "tests/support/samples.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t Width = 9600, Height = 7200;
constexpr double Pi = 3.14159265358979323846;

enum : uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White
};

uint16_t Round(double v) {
  return static_cast<uint16_t>(std::lround(v));
}

// n points on a circle, or a star when inner is not 0 (points alternate outer and inner).
Bytes Ring(int n, double cx, double cy, double outer, double inner, double turn) {
  Bytes out = Words({static_cast<uint16_t>(inner > 0 ? 2 * n : n)});
  int steps = inner > 0 ? 2 * n : n;
  for (int i = 0; i < steps; ++i) {
    double r = inner > 0 && i % 2 ? inner : outer;
    double a = turn + 2 * Pi * i / steps;
    out = Cat({out, Points({{Round(cx + r * std::cos(a)), Round(cy + r * std::sin(a))}})});
  }
  return out;
}

Bytes Background(uint8_t colour) {
  return BackgroundColour(colour);
}

// Run-length codes rows: a row equal to the one above becomes a repeat (which copies the
// whole screen row, so a bitmap drawn over another goes without); runs of three or
// more equal bytes become a run opcode; the rest goes in literal runs.
Bytes RunLength(const Bytes& rows, size_t rowBytes, bool repeatRows) {
  Bytes out;
  size_t height = rowBytes ? rows.size() / rowBytes : 0;
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* row = rows.data() + y * rowBytes;
    if (repeatRows && y > 0) {
      size_t same = 0;
      while (y + same < height && same < 255 &&
             std::equal(row, row + rowBytes, rows.data() + (y - 1) * rowBytes) &&
             std::equal(rows.data() + (y + same) * rowBytes,
                        rows.data() + (y + same + 1) * rowBytes, row))
        ++same;
      if (same > 0) {
        out.push_back(0x00);
        out.push_back(static_cast<uint8_t>(same));
        y += same - 1;
        continue;
      }
    }
    size_t i = 0;
    while (i < rowBytes) {
      size_t run = 1;
      while (i + run < rowBytes && run < 127 && row[i + run] == row[i]) ++run;
      if (run >= 3) {
        out.push_back(static_cast<uint8_t>(0x80 | run));
        out.push_back(row[i]);
        i += run;
        continue;
      }
      size_t start = i, n = 0;
      while (i < rowBytes && n < 127) {
        if (i + 2 < rowBytes && row[i] == row[i + 1] && row[i] == row[i + 2]) break;
        ++i;
        ++n;
      }
      out.push_back(static_cast<uint8_t>(n));
      out.insert(out.end(), row + start, row + start + n);
    }
  }
  return out;
}

// Packs one value per pixel into rows of the given depth, most significant bits first.
Bytes Pack(uint16_t width, uint16_t height, uint16_t depth, uint8_t (*pixel)(int x, int y)) {
  size_t rowBytes = (static_cast<size_t>(width) * depth + 7) / 8;
  Bytes rows(rowBytes * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      size_t bit = static_cast<size_t>(x) * depth;
      int shift = 8 - depth - static_cast<int>(bit % 8);
      rows[y * rowBytes + bit / 8] |= static_cast<uint8_t>(pixel(x, y) << shift);
    }
  }
  return rows;
}

WpgWriter Shapes() {
  WpgWriter w(Width, Height);
  w.Record(25, Background(LightCyan));
  // Ground, sun and rays.
  w.Record(1, FillAttributes(1, Green)).Record(2, LineAttributes(1, Black, 0));
  w.Record(7, RectangleData(0, 0, 9600, 1800));
  w.Record(2, LineAttributes(1, Yellow, 32));
  for (int i = 0; i < 12; ++i) {
    double a = 2 * Pi * i / 12;
    w.Record(5, Points({{Round(7800 + 800 * std::cos(a)), Round(5800 + 800 * std::sin(a))},
                        {Round(7800 + 1300 * std::cos(a)), Round(5800 + 1300 * std::sin(a))}}));
  }
  w.Record(1, FillAttributes(1, Yellow)).Record(2, LineAttributes(1, Brown, 0));
  w.Record(9, EllipseData(7800, 5800, 650, 650, 0, 360, 0));
  // The house: walls, roof, door and windows.
  w.Record(1, FillAttributes(1, LightRed)).Record(2, LineAttributes(1, Black, 16));
  w.Record(7, RectangleData(1800, 1600, 3600, 2600));
  w.Record(1, FillAttributes(1, Brown));
  w.Record(8, Cat({Words({3}), Points({{1500, 4200}, {3600, 5900}, {5700, 4200}})}));
  w.Record(1, FillAttributes(1, Blue)).Record(2, LineAttributes(1, White, 16));
  w.Record(7, RectangleData(3200, 1600, 800, 1500));
  w.Record(1, FillAttributes(1, LightCyan)).Record(2, LineAttributes(1, Black, 16));
  w.Record(7, RectangleData(2200, 2800, 700, 700));
  w.Record(7, RectangleData(4300, 2800, 700, 700));
  w.Record(5, Points({{2550, 2800}, {2550, 3500}})).Record(5, Points({{2200, 3150}, {2900, 3150}}));
  w.Record(5, Points({{4650, 2800}, {4650, 3500}})).Record(5, Points({{4300, 3150}, {5000, 3150}}));
  // A fence of posts along the ground and a tree.
  w.Record(2, LineAttributes(1, White, 48));
  for (int x = 6000; x <= 9400; x += 425) w.Record(5, Points({{Round(x), 1200}, {Round(x), 2300}}));
  w.Record(5, Points({{5900, 1900}, {9500, 1900}}));
  w.Record(1, FillAttributes(1, Brown)).Record(7, RectangleData(800, 1600, 300, 1400));
  w.Record(1, FillAttributes(1, LightGreen));
  w.Record(9, EllipseData(950, 3600, 700, 900, 0, 360, 0));
  w.End();
  return w;
}

WpgWriter Lines() {
  WpgWriter w(Width, Height);
  w.Record(25, Background(Black));
  // The seven visible line styles (style 0 has no bit set), each in its own colour, at four
  // widths.
  const uint16_t widths[4] = {0, 16, 32, 48};
  for (int style = 1; style < 8; ++style) {
    uint16_t y = Round(7000 - style * 600);
    for (int k = 0; k < 4; ++k) {
      w.Record(2, LineAttributes(static_cast<uint8_t>(style), static_cast<uint8_t>(8 + style),
                                 widths[k]));
      uint16_t x = Round(400 + k * 1150);
      w.Record(5, Points({{x, y}, {static_cast<uint16_t>(x + 1000), y}}));
    }
  }
  // A fan of lines in every colour.
  for (int i = 0; i <= 45; ++i) {
    double a = Pi / 2 * i / 45;
    w.Record(2, LineAttributes(1, static_cast<uint8_t>(1 + i % 15), 0));
    w.Record(5, Points({{5200, 300},
                        {Round(5200 + 4200 * std::cos(a)), Round(300 + 6600 * std::sin(a))}}));
  }
  // A sine wave as one polyline.
  w.Record(2, LineAttributes(1, White, 16));
  Bytes wave = Words({121});
  for (int i = 0; i <= 120; ++i)
    wave =
        Cat({wave, Points({{Round(400 + i * 38.0), Round(1000 + 600 * std::sin(i * Pi / 15))}})});
  w.Record(6, wave);
  w.End();
  return w;
}

WpgWriter Fills() {
  WpgWriter w(Width, Height);
  w.Record(25, Background(LightGrey));
  w.Record(2, LineAttributes(1, Black, 0));
  // The 64 fill styles in an 8 x 8 grid, colours cycling through the bright ones.
  for (int s = 0; s < 64; ++s) {
    int col = s % 8, row = s / 8;
    w.Record(1, FillAttributes(static_cast<uint8_t>(s), static_cast<uint8_t>(1 + s % 14)));
    w.Record(7, RectangleData(Round(150 + col * 1180), Round(6300 - row * 880), 1050, 780));
  }
  w.End();
  return w;
}

WpgWriter Polygons() {
  WpgWriter w(Width, Height);
  w.Record(25, Background(Blue));
  const struct {
    int N;
    double X, Y, R, Inner;
    uint8_t Style, Colour;
  } shapes[] = {{5, 1700, 5300, 1400, 560, 1, Yellow},   {3, 4800, 5300, 1400, 0, 1, LightRed},
                {6, 7900, 5300, 1400, 0, 2, LightGreen}, {8, 1700, 1800, 1400, 0, 1, LightCyan},
                {12, 4800, 1800, 1400, 1000, 15, White}, {4, 7900, 1800, 1400, 0, 7, LightMagenta}};
  for (const auto& s : shapes) {
    w.Record(1, FillAttributes(s.Style, s.Colour));
    w.Record(8, Ring(s.N, s.X, s.Y, s.R, s.Inner, Pi / 2));
  }
  // A spiral polyline over them; the polygons left a solid black line behind.
  w.Record(2, LineAttributes(1, Yellow, 16));
  Bytes spiral = Words({200});
  for (int i = 0; i < 200; ++i) {
    double a = i * 0.16, r = 60 + i * 3.2;
    spiral =
        Cat({spiral, Points({{Round(4800 + r * std::cos(a)), Round(3550 + r * std::sin(a))}})});
  }
  w.Record(6, spiral);
  w.End();
  return w;
}

WpgWriter Ellipses() {
  WpgWriter w(Width, Height);
  w.Record(25, Background(Black));
  // Whole ellipses, filled and outlined.
  w.Record(2, LineAttributes(1, White, 0));
  const uint8_t rings[] = {Red, LightRed, Yellow, LightGreen, LightCyan};
  for (int i = 0; i < 5; ++i) {
    w.Record(1, FillAttributes(1, rings[i]));
    w.Record(9, EllipseData(1800, 5000, Round(1500 - i * 280), Round(1100 - i * 200), 0, 360, 0));
  }
  // A pie chart of slices.
  const uint16_t cuts[] = {0, 70, 160, 215, 290, 360};
  for (int i = 0; i < 5; ++i) {
    w.Record(1, FillAttributes(1, static_cast<uint8_t>(9 + i)));
    w.Record(9, EllipseData(5600, 5000, 1300, 1300, cuts[i], cuts[i + 1], 1));
  }
  // Elliptic sectors, and arcs alone.
  for (int i = 0; i < 4; ++i) {
    w.Record(
        1, FillAttributes(static_cast<uint8_t>(i == 0 ? 1 : 2 + i), static_cast<uint8_t>(10 + i)));
    w.Record(9, EllipseData(8200, 5000, 1200, 1600, Round(i * 90 + 10), Round(i * 90 + 80), 2));
  }
  for (int i = 0; i < 8; ++i) {
    w.Record(2, LineAttributes(1, static_cast<uint8_t>(9 + i % 7), 16));
    w.Record(9, EllipseData(4800, 1600, Round(4200 - i * 450), Round(1300 - i * 130), 0, 180, 0));
  }
  w.End();
  return w;
}

WpgWriter ColourMap() {
  WpgWriter w(Width, Height);
  // A warm ramp for the 16 screen colours (shown with /P) and a grey ramp above them.
  Bytes map = Words({0, 256});
  for (int i = 0; i < 256; ++i) {
    if (i < 16)
      map = Cat({map,
                 {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(i * 12),
                  static_cast<uint8_t>(40 + i * 4)}});
    else
      map = Cat({map, {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)}});
  }
  w.Record(14, map);
  // A background record whose first entry is a tagged block the viewer passes over.
  w.Record(25, Cat({{7}, Words({4}), {1, 2, 3, 4}, Background(DarkGrey)}));
  w.Record(2, LineAttributes(1, White, 16));
  for (int i = 0; i < 16; ++i) {
    w.Record(1, FillAttributes(1, static_cast<uint8_t>(i)));
    w.Record(7, RectangleData(Round(300 + (i % 8) * 1140), Round(i < 8 ? 4100 : 900), 1000, 2400));
  }
  w.End();
  return w;
}

uint8_t Checker(int x, int y) {
  return ((x / 16) + (y / 16)) & 1;
}
uint8_t Stripes2(int x, int y) {
  return static_cast<uint8_t>(((x + y) / 20) & 3);
}
uint8_t Bars4(int x, int y) {
  int dx = x - 128, dy = y - 90;
  return static_cast<uint8_t>((static_cast<int>(std::sqrt(dx * dx + dy * dy)) / 8) & 15);
}
// Greys of the default ramp (16 to 31): only those brighter than the middle light a pixel
// on a 16-colour screen, so the bitmap shows as a bright disc with a halo of dots.
uint8_t Disc8(int x, int y) {
  int dx = x - 64, dy = y - 48, d = dx * dx + dy * dy;
  if (d < 30 * 30) return 31;
  if (d < 44 * 44) return (x + y) % 3 == 0 ? 30 : 16;
  return 16;
}

WpgWriter Bitmaps() {
  WpgWriter w(Width, Height);
  // Nested bitmaps, widest first, all hanging from row 10: depths 1, 2, 4 (as a type 20
  // record) and 8 (shown by brightness on a 16-colour screen).
  w.Record(11, BitmapData(560, 440, 1, Pack(560, 440, 1, Checker)));
  w.Record(11, BitmapData(400, 330, 2, Pack(400, 330, 2, Stripes2), false));
  w.Record(20, Cat({Bytes(10, 0), BitmapData(256, 200, 4, Pack(256, 200, 4, Bars4), false)}));
  w.Record(11, BitmapData(128, 96, 8, Pack(128, 96, 8, Disc8), false));
  w.End();
  return w;
}

WpgWriter Texts() {
  WpgWriter w(Width, Height);
  w.Record(25, Background(White));
  // Fixed text first: it hangs from the picture's top-left corner while the justification
  // is still the defaults' left and top.
  w.Record(2, LineAttributes(1, Magenta, 0));
  w.Record(26, Text("Fixed text from the corner,\r\nline by line."));
  w.Record(2, LineAttributes(1, LightGrey, 0));
  w.Record(7, RectangleData(600, 3400, 8400, 1500));
  w.Record(24, FittedText(600, 3400, 9000, 4900, Cat({ColourCode(Blue), Text("GLIMRO slides")})));
  w.Record(24, FittedText(600, 900, 9000, 2400,
                          Cat({ColourCode(Red), Text("Fitted text\r\nin two lines")})));
  w.Record(2, LineAttributes(1, Green, 0));
  w.Record(7, RectangleData(5200, 300, 3800, 800));
  w.Record(24, FittedText(5200, 300, 9000, 1100, Cat({ColourCode(Green), Text("a small box")})));
  w.End();
  return w;
}

// Every record type the viewer reads, and two it passes over. A long polyline puts the
// bitmaps past the first 10000 bytes, so the background is still painted on the first pass.
WpgWriter AllTypes() {
  WpgWriter w(Width, Height);
  w.Record(14, Cat({Words({200, 2}), {250, 250, 250, 20, 20, 20}}));
  w.Record(25, Cat({{1}, Words({2}), {0, 0}, Background(Blue)}));
  w.Record(3, Text("a record type the viewer passes over"));
  w.Record(15, Cat({{1, 0}, Words({100, 100})}));  // a second Start record: skipped
  w.Record(2, LineAttributes(1, White, 0));
  w.Record(26, Text("fixed text\r\nsecond line"));
  w.Record(24, FittedText(4200, 5300, 9200, 6200, Cat({ColourCode(Yellow), Text("Every record")})));
  w.Record(2, LineAttributes(1, LightCyan, 16));
  Bytes wave = Words({2500});
  for (int i = 0; i < 2500; ++i) {
    double y = 3300 + 1100 * std::sin(i * Pi / 60) * std::cos(i * Pi / 1250);
    wave = Cat({wave, Points({{Round(300 + i * 3.6), Round(y)}})});
  }
  w.Record(6, wave);
  w.Record(1, FillAttributes(1, Red)).Record(2, LineAttributes(3, Yellow, 16));
  w.Record(7, RectangleData(400, 300, 2000, 1200));
  w.Record(1, FillAttributes(7, LightGreen));
  w.Record(8, Ring(5, 4200, 900, 650, 260, Pi / 2));
  w.Record(1, FillAttributes(1, LightBlue)).Record(2, LineAttributes(1, White, 0));
  w.Record(9, EllipseData(6500, 900, 800, 600, 0, 360, 0));
  w.Record(1, FillAttributes(1, Magenta));
  w.Record(9, EllipseData(8500, 900, 650, 650, 30, 300, 1));
  w.Record(5, Points({{300, 1900}, {9300, 1900}}));
  // Past the first 10000 bytes: the look-ahead does not see these bitmaps.
  w.Record(11, BitmapData(160, 40, 1, Pack(160, 40, 1, Checker)));
  w.Record(20, Cat({Bytes(10, 0xEE), BitmapData(64, 40, 4, Pack(64, 40, 4, Bars4), false)}));
  w.End();
  return w;
}

}  // namespace

Bytes FillAttributes(uint8_t style, uint8_t colour) {
  return {style, colour};
}

Bytes LineAttributes(uint8_t style, uint8_t colour, uint16_t width) {
  return Cat({{style, colour}, Words({width})});
}

Bytes RectangleData(uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
  return Words({x, y, w, h});
}

Bytes EllipseData(uint16_t cx, uint16_t cy, uint16_t rx, uint16_t ry, uint16_t start, uint16_t end,
                  uint16_t flags) {
  return Words({cx, cy, rx, ry, 0, start, end, flags});
}

Bytes BackgroundColour(uint8_t colour) {
  return Cat({{0}, Words({0}), {colour, 0}});
}

Bytes FittedText(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, const Bytes& text) {
  return Cat({Words({0, 0, 0, static_cast<uint16_t>(text.size())}),
              Points({{x1, y1}, {x2, y2}}),
              Words({0, 0}),
              {0},
              text});
}

Bytes ColourCode(uint8_t colour) {
  return {0xD1, 0x02, 0x04, 0x00, 0x00, colour, 0x00, 0x00};
}

Bytes BitmapData(uint16_t width, uint16_t height, uint16_t depth, const Bytes& rows,
                 bool repeatRows) {
  size_t rowBytes = (static_cast<size_t>(width) * depth + 7) / 8;
  return Cat({Words({width, height, depth, 0, 0}), RunLength(rows, rowBytes, repeatRows)});
}

std::vector<DemoPicture> DemoPictures() {
  return {{"SHAPES.WPG", Shapes().Data()},     {"LINES.WPG", Lines().Data()},
          {"FILLS.WPG", Fills().Data()},       {"POLYGONS.WPG", Polygons().Data()},
          {"ELLIPSES.WPG", Ellipses().Data()}, {"COLORMAP.WPG", ColourMap().Data()},
          {"BITMAPS.WPG", Bitmaps().Data()},   {"TEXT.WPG", Texts().Data()},
          {"ALLTYPES.WPG", AllTypes().Data()}};
}
