// The generated benchmark pictures, made by the test WPG writer with a fixed seed, so every
// run builds the same bytes.
#include "bench/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "tests/support/samples.h"

namespace {

// How a generated vector picture is made: polygons of Corners corners (a range) and Radius
// WPG units, each followed by Lines lines of at most Reach units, until the file is just
// under 64 KB.
struct VectorStyle {
  uint16_t MinCorners, MaxCorners;
  uint16_t MinRadius, MaxRadius;
  int Lines;
  uint16_t Reach;
};
// Clip art: curved outlines of many corners, shapes of 10 to 40 pixels, short strokes;
// the shapes cover the screen about three times over.
constexpr VectorStyle ClipArt = {12, 40, 150, 600, 3, 1500};
// A stress case: few-cornered shapes of 20 to 80 pixels and lines across the screen; the
// shapes cover it about twenty times over.
constexpr VectorStyle Dense = {3, 12, 300, 1200, 2, 9600};

Bytes VectorPicture(const VectorStyle& v) {
  WpgWriter w(BenchWidth, BenchHeight);
  std::mt19937 rng(64);
  auto between = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
  auto point = [](double x, double y) {
    return std::make_pair(static_cast<uint16_t>(std::clamp(x, 0.0, BenchWidth - 1.0)),
                          static_cast<uint16_t>(std::clamp(y, 0.0, BenchHeight - 1.0)));
  };
  for (int i = 0; w.Size() < 65536 - 400; ++i) {
    w.Record(1, FillAttributes(static_cast<uint8_t>(i % 12), static_cast<uint8_t>(1 + i % 15)));
    w.Record(2, LineAttributes(1, static_cast<uint8_t>(i % 16), static_cast<uint16_t>(i % 4 * 8)));
    const int n = between(v.MinCorners, v.MaxCorners);
    const double cx = between(0, BenchWidth - 1), cy = between(0, BenchHeight - 1);
    Bytes poly = Words({static_cast<uint16_t>(n)});
    for (int k = 0; k < n; ++k) {
      const double a = 2 * 3.14159265358979 * k / n, r = between(v.MinRadius, v.MaxRadius);
      poly = Cat({poly, Points({point(cx + r * std::cos(a), cy + r * std::sin(a))})});
    }
    w.Record(8, poly);
    for (int k = 0; k < v.Lines; ++k) {
      const double x = between(0, BenchWidth - 1), y = between(0, BenchHeight - 1);
      w.Record(5, Points({point(x, y),
                          point(x + between(-v.Reach, v.Reach), y + between(-v.Reach, v.Reach))}));
    }
  }
  return w.End().Data();
}

// 640 x 480 pixels of 8 bits: a pattern that keeps few runs, so most bytes are literal.
Bytes BitmapPicture() {
  Bytes rows(640 * 480);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 37 + i / 640);
  WpgWriter w(BenchWidth, BenchHeight);
  w.Record(11, BitmapData(640, 480, 8, rows, false));
  return w.End().Data();
}

// 60 fitted texts in boxes of every shape, each in its colour, and 20 fixed texts of three
// lines.
Bytes TextPicture() {
  WpgWriter w(BenchWidth, BenchHeight);
  w.Record(25, BackgroundColour(15));
  for (int i = 0; i < 60; ++i) {
    const uint16_t x = static_cast<uint16_t>(i % 6 * 1600), y = static_cast<uint16_t>(i / 6 * 720);
    const uint16_t wide = static_cast<uint16_t>(600 + i % 5 * 200),
                   high = static_cast<uint16_t>(300 + i % 3 * 200);
    w.Record(24, FittedText(x, y, static_cast<uint16_t>(x + wide), static_cast<uint16_t>(y + high),
                            Cat({ColourCode(static_cast<uint8_t>(1 + i % 14)),
                                 Text("Slide " + std::to_string(i) + "\r\nfitted text")})));
  }
  for (int i = 0; i < 20; ++i) {
    w.Record(2, LineAttributes(1, static_cast<uint8_t>(i % 16), 0));
    w.Record(26, Text("Fixed text, line one\r\nline two of the note\r\nand line three"));
  }
  return w.End().Data();
}

}  // namespace

std::vector<BenchPicture> BenchPictures() {
  return {{"Vector64K", VectorPicture(ClipArt)},
          {"Vector64KDense", VectorPicture(Dense)},
          {"Bitmap640x480x8", BitmapPicture()},
          {"TextHeavy", TextPicture()}};
}

bool WriteBenchPictures(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  for (const BenchPicture& p : BenchPictures()) {
    const std::string path = dir + "/" + p.Name + ".WPG";
    FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok =
        f != nullptr && std::fwrite(p.Data.data(), 1, p.Data.size(), f) == p.Data.size();
    if ((f != nullptr && std::fclose(f) != 0) || !ok) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}
