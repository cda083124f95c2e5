// The video side: the back-end table, the window's scaling rule (without a display), and
// snapshots read back with libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/video/backends.h"
#include "platform/video/png.h"
#include "tests/support/rowname.h"

namespace {

#if GLIMRO_WINDOW
// Checks how a back end is found by name, how a window's size becomes a picture area, how screen
// pixels map onto that area, and what a snapshot holds. ScaleArea picks the rectangle, ScaleSteps
// works out a source pixel and a blend weight for each output column and row, and MapScreenSteps
// applies both to make RGB. MapScreenRgb is the plain nearest-pixel mapping, used as the reference
// for the unblended rules. Snapshots are written to a temporary folder and decoded with libpng, so
// they are judged by their file format and colours. The lists of built back ends depend on
// GLIMRO_WINDOW.
const char* const kBuilt[] = {"fullscreen", "window", "headless"};
const char* const kBuiltNames = "fullscreen, window or headless";
#else
const char* const kBuilt[] = {"headless"};
const char* const kBuiltNames = "headless";
#endif

TEST(Backends, FoundByName) {
  for (const char* name : {"headless", "window", "fullscreen"}) {
    const VideoBackend* b = FindVideoBackend(name);
    // All three names are tried in each build; one that was left out must give a null pointer, not
    // some other back end.
    if (std::find(std::begin(kBuilt), std::end(kBuilt), std::string(name)) == std::end(kBuilt)) {
      EXPECT_EQ(b, nullptr) << name << " is not built";
      continue;
    }
    ASSERT_NE(b, nullptr) << name;
    EXPECT_STREQ(b->Name, name);
  }
  EXPECT_EQ(FindVideoBackend("sdl"), nullptr);
  EXPECT_EQ(FindVideoBackend(""), nullptr);
  EXPECT_EQ(FindVideoBackend(nullptr), nullptr);
}

TEST(Backends, TableListsWhatIsBuiltInOrder) {
  ASSERT_EQ(VideoBackends().size(), std::size(kBuilt));
  for (size_t i = 0; i < std::size(kBuilt); ++i) {
    EXPECT_STREQ(VideoBackends()[i]->Name, kBuilt[i]);
  }
  // The first separator goes between names and the second before the last, which gives
  // "fullscreen, window or headless". With a single name neither appears.
  EXPECT_EQ(VideoBackendNames(", ", " or "), kBuiltNames);
}

TEST(Backends, HeadlessIsAlwaysAvailableAndTheLastResort) {
  const VideoBackend* headless = FindVideoBackend("headless");
  ASSERT_NE(headless, nullptr);
  EXPECT_TRUE(headless->Available());
  // The default is the first available back end, so headless only when no other is.
  const VideoBackend& d = DefaultVideoBackend();
  EXPECT_TRUE(d.Available());
  // Table order is preference order, so whatever stands before the default must be unavailable.
  for (const VideoBackend* b : VideoBackends()) {
    if (b == &d) break;
    EXPECT_FALSE(b->Available()) << b->Name << " comes first and is available";
  }
}

struct AreaCase {
  const char* Name;
  ::Adapter Adapter;
  int Ww, Wh;
  // Offset and size of the picture inside the window; what is left over is split between the two
  // sides, rounded down.
  ViewArea Want;
};

// From the base size up the picture grows by whole factors: 1279 columns miss 1280, so the factor
// stays 1 and X is (1279 - 640) / 2 = 319. Below the base size it shrinks at 4:3: in 500 x 200 the
// width is 200 * 4 / 3 = 266, the height 266 * 3 / 4 = 199 and X 117. Herc has a base of 720 x
// 540, so 700 columns are already too few.
const AreaCase kAreas[] = {
    {"FirstWindow", Adapter::Vga, 640, 480, {0, 0, 640, 480}},
    {"Double", Adapter::Cga, 1280, 960, {0, 0, 1280, 960}},
    {"WideScreen", Adapter::Ega, 1920, 1080, {320, 60, 1280, 960}},
    {"AlmostDouble", Adapter::Vga, 1279, 1000, {319, 260, 640, 480}},
    {"SmallerThanBase", Adapter::Vga, 320, 240, {0, 0, 320, 240}},
    {"SmallAndWide", Adapter::Vga, 500, 200, {117, 0, 266, 199}},
    {"SmallAndTall", Adapter::Mcga, 300, 700, {0, 237, 300, 225}},
    {"HercFirstWindow", Adapter::Herc, 720, 540, {0, 0, 720, 540}},
    {"HercTooSmallFor720", Adapter::Herc, 700, 540, {0, 7, 700, 525}},
    {"HercDouble", Adapter::Herc, 1920, 1080, {240, 0, 1440, 1080}},
    {"Nothing", Adapter::Vga, 0, 0, {0, 0, 0, 0}},
};

class Scaling : public testing::TestWithParam<AreaCase> {};

TEST_P(Scaling, PictureAreaOfTheWindow) {
  const AreaCase& c = GetParam();
  ViewArea a = ScaleArea(c.Ww, c.Wh, c.Adapter, ScaleRule::Integer);
  EXPECT_EQ(a.X, c.Want.X);
  EXPECT_EQ(a.Y, c.Want.Y);
  EXPECT_EQ(a.W, c.Want.W);
  EXPECT_EQ(a.H, c.Want.H);
}

INSTANTIATE_TEST_SUITE_P(Windows, Scaling, testing::ValuesIn(kAreas), RowName);

std::unique_ptr<GraphState> Headless(Adapter adapter) {
  auto g = std::make_unique<GraphState>();
  InitHeadlessGraph(*g, adapter);
  return g;
}

TEST(Scaling, CgaRowsStretchedAsAMonitorDid) {
  auto g = Headless(Adapter::Cga);
  // Colouring column 5 by odd and even rows makes a row that is off by one show as the wrong
  // colour.
  for (int y = 0; y < 200; ++y) g->screen.Pixels[y * 640 + 5] = static_cast<uint8_t>(y % 2);
  std::vector<uint8_t> rgb(640 * 480 * 3);
  MapScreenRgb(g->screen, 640, 480, rgb.data(), 640 * 3);
  // Output row Y shows screen row floor(Y * 200 / 480).
  for (int y = 0; y < 480; ++y) {
    int want = (y * 200 / 480) % 2 ? 255 : 0;
    ASSERT_EQ(rgb[(y * 640 + 5) * 3], want) << y;
    // The next column must stay black: at equal width nothing may spread sideways.
    ASSERT_EQ(rgb[(y * 640 + 6) * 3], 0) << y;
  }
}

TEST(Scaling, ColumnsMapByTheSameRule) {
  auto g = Headless(Adapter::Herc);
  g->screen.Pixels[719] = 1;  // the last column of the first row
  std::vector<uint8_t> rgb(1000 * 3);
  MapScreenRgb(g->screen, 1000, 1, rgb.data(), 1000 * 3);
  // x * 720 / 1000 reaches 719 at x = 999 alone, so one output column is lit.
  for (int x = 0; x < 1000; ++x) ASSERT_EQ(rgb[x * 3 + 1], x * 720 / 1000 == 719 ? 255 : 0) << x;
}

TEST(ScaleRules, FoundByName) {
  // Starts at a rule other than the first one parsed, so that a parser that changed nothing would
  // be noticed.
  ScaleRule r = ScaleRule::Fit;
  EXPECT_TRUE(ParseScaleRule("integer", r));
  EXPECT_EQ(r, ScaleRule::Integer);
  EXPECT_TRUE(ParseScaleRule("fit", r));
  EXPECT_EQ(r, ScaleRule::Fit);
  EXPECT_TRUE(ParseScaleRule("sharp", r));
  EXPECT_EQ(r, ScaleRule::Sharp);
  // Names are matched with their case, and an empty name is no rule.
  EXPECT_FALSE(ParseScaleRule("Sharp", r));
  EXPECT_FALSE(ParseScaleRule("", r));
}

// Each rule on the usual display sizes: the picture area, and every output pixel of a
// screen of random colours rendered through the rule's steps.
struct RuleCase {
  const char* Name;
  ::Adapter Adapter;
  ScaleRule Rule;
  int Ww, Wh;
  ViewArea Want;
};

constexpr ScaleRule I = ScaleRule::Integer, F = ScaleRule::Fit, S = ScaleRule::Sharp;
constexpr Adapter Vga = Adapter::Vga, Cga = Adapter::Cga, Ega = Adapter::Ega, Herc = Adapter::Herc;

// Fit and Sharp share the same area, the largest 4:3 rectangle: 768 rows give 1024 columns, placed
// at (1366 - 1024) / 2 = 171. They differ in how pixels are mapped into it. Integer keeps a whole
// multiple of the base size, so 1024 x 768 holds Herc's 720 x 540 once, at (152, 114).
const RuleCase kRules[] = {
    {"VgaInteger1024", Vga, I, 1024, 768, {192, 144, 640, 480}},
    {"VgaInteger1366", Vga, I, 1366, 768, {363, 144, 640, 480}},
    {"VgaInteger1920", Vga, I, 1920, 1080, {320, 60, 1280, 960}},
    {"VgaFit1024", Vga, F, 1024, 768, {0, 0, 1024, 768}},
    {"VgaFit1366", Vga, F, 1366, 768, {171, 0, 1024, 768}},
    {"VgaFit1920", Vga, F, 1920, 1080, {240, 0, 1440, 1080}},
    {"VgaSharp1024", Vga, S, 1024, 768, {0, 0, 1024, 768}},
    {"VgaSharp1366", Vga, S, 1366, 768, {171, 0, 1024, 768}},
    {"VgaSharp1920", Vga, S, 1920, 1080, {240, 0, 1440, 1080}},
    {"CgaInteger1024", Cga, I, 1024, 768, {192, 144, 640, 480}},
    {"CgaInteger1366", Cga, I, 1366, 768, {363, 144, 640, 480}},
    {"CgaInteger1920", Cga, I, 1920, 1080, {320, 60, 1280, 960}},
    {"CgaFit1024", Cga, F, 1024, 768, {0, 0, 1024, 768}},
    {"CgaFit1366", Cga, F, 1366, 768, {171, 0, 1024, 768}},
    {"CgaFit1920", Cga, F, 1920, 1080, {240, 0, 1440, 1080}},
    {"CgaSharp1024", Cga, S, 1024, 768, {0, 0, 1024, 768}},
    {"CgaSharp1366", Cga, S, 1366, 768, {171, 0, 1024, 768}},
    {"CgaSharp1920", Cga, S, 1920, 1080, {240, 0, 1440, 1080}},
    {"EgaInteger1024", Ega, I, 1024, 768, {192, 144, 640, 480}},
    {"EgaInteger1366", Ega, I, 1366, 768, {363, 144, 640, 480}},
    {"EgaInteger1920", Ega, I, 1920, 1080, {320, 60, 1280, 960}},
    {"EgaFit1024", Ega, F, 1024, 768, {0, 0, 1024, 768}},
    {"EgaFit1366", Ega, F, 1366, 768, {171, 0, 1024, 768}},
    {"EgaFit1920", Ega, F, 1920, 1080, {240, 0, 1440, 1080}},
    {"EgaSharp1024", Ega, S, 1024, 768, {0, 0, 1024, 768}},
    {"EgaSharp1366", Ega, S, 1366, 768, {171, 0, 1024, 768}},
    {"EgaSharp1920", Ega, S, 1920, 1080, {240, 0, 1440, 1080}},
    {"HercInteger1024", Herc, I, 1024, 768, {152, 114, 720, 540}},
    {"HercInteger1366", Herc, I, 1366, 768, {323, 114, 720, 540}},
    {"HercInteger1920", Herc, I, 1920, 1080, {240, 0, 1440, 1080}},
    {"HercFit1024", Herc, F, 1024, 768, {0, 0, 1024, 768}},
    {"HercFit1366", Herc, F, 1366, 768, {171, 0, 1024, 768}},
    {"HercFit1920", Herc, F, 1920, 1080, {240, 0, 1440, 1080}},
    {"HercSharp1024", Herc, S, 1024, 768, {0, 0, 1024, 768}},
    {"HercSharp1366", Herc, S, 1366, 768, {171, 0, 1024, 768}},
    {"HercSharp1920", Herc, S, 1920, 1080, {240, 0, 1440, 1080}},
};

// The screen of a headless device with a random picture and sixteen distinct colours.
std::unique_ptr<GraphState> RandomScreen(Adapter display) {
  auto g = Headless(display);
  // The standard fixes this generator's output, so seed 7 gives the same picture everywhere.
  std::mt19937 random(7);
  // All sixteen values are used even for two-colour adapters. The mapping works from pixel indexes
  // and palette entries, so these give it more to get wrong than black and white.
  for (int i = 0; i < g->screen.Width * g->screen.Height; ++i) {
    g->screen.Pixels[i] = static_cast<uint8_t>(random() % 16);
  }
  for (int i = 0; i < 16; ++i) {
    g->screen.Palette[i][0] = static_cast<uint8_t>(i * 17);
    g->screen.Palette[i][1] = static_cast<uint8_t>(255 - i * 13);
    g->screen.Palette[i][2] = static_cast<uint8_t>(i * 53 % 256);
  }
  return g;
}

// The share of output pixel x's footprint [x, x + 1) * src / dst on screen pixel p + 1,
// where p is the pixel the footprint starts on.
double ShareOnNext(int x, int src, int dst, int& p) {
  double a = double(x) * src / dst, b = double(x + 1) * src / dst;
  // For x = 1 from 640 to 1024 the footprint is 0.625 to 1.25, so p is 0 and 0.25 / 0.625 = 0.4
  // lies on pixel 1. One that ends exactly on the boundary has no share there. An enlarged picture
  // has footprints no wider than a screen pixel, so two pixels are enough.
  p = static_cast<int>(std::floor(a));
  return b > p + 1 ? (b - (p + 1)) / (b - a) : 0.0;
}

class Rules : public testing::TestWithParam<RuleCase> {};

TEST_P(Rules, AreaAndMapping) {
  const RuleCase& c = GetParam();
  ViewArea a = ScaleArea(c.Ww, c.Wh, c.Adapter, c.Rule);
  EXPECT_EQ(a.X, c.Want.X);
  EXPECT_EQ(a.Y, c.Want.Y);
  // The sizes are asserted because the buffers and loops below are built from them.
  ASSERT_EQ(a.W, c.Want.W);
  ASSERT_EQ(a.H, c.Want.H);

  auto g = RandomScreen(c.Adapter);
  const Screen& s = g->screen;
  std::vector<ScaleStep> cols(a.W), rows(a.H);
  ScaleSteps(c.Rule, s.Width, a.W, cols.data());
  ScaleSteps(c.Rule, s.Height, a.H, rows.data());
  std::vector<uint8_t> line(a.W * 6), got(a.W * a.H * 3);
  MapScreenSteps(s, cols.data(), a.W, rows.data(), a.H, got.data(), a.W * 3, line.data());

  if (c.Rule != ScaleRule::Sharp) {  // nearest pixel, as the snapshots are scaled
    std::vector<uint8_t> want(got.size());
    MapScreenRgb(s, a.W, a.H, want.data(), a.W * 3);
    ASSERT_EQ(got, want);
    return;
  }
  // Sharp: each output pixel the area average of the screen pixels under its footprint
  // (within 2: weights in 256ths, rounded across, then down); exactly a pixel's colour
  // where the footprint lies inside it on both axes.
  int wrong = 0, mixed = 0;
  // Stops after a few wrong channels, so a broken mapping does not print a failure for each pixel
  // of a large picture.
  for (int y = 0; y < a.H && wrong < 5; ++y) {
    int py;
    double sy = ShareOnNext(y, s.Height, a.H, py);
    for (int x = 0; x < a.W && wrong < 5; ++x) {
      int px;
      double sx = ShareOnNext(x, s.Width, a.W, px);
      auto colour = [&](int dx, int dy, int k) -> double {
        // A neighbour without a share is not looked up. In the last column or row it would lie
        // past the edge of the screen.
        if ((dx && sx == 0) || (dy && sy == 0)) return 0;
        return s.Palette[s.Pixels[(py + dy) * s.Width + px + dx]][k];
      };
      for (int k = 0; k < 3; ++k) {
        // The four pixels under the footprint, weighted by its share on each: across within both
        // rows first, then down between them.
        double want = (1 - sy) * ((1 - sx) * colour(0, 0, k) + sx * colour(1, 0, k)) +
                      sy * ((1 - sx) * colour(0, 1, k) + sx * colour(1, 1, k));
        int shown = got[(y * a.W + x) * 3 + k];
        bool inside = sx == 0 && sy == 0;
        // A footprint inside one pixel must give that colour exactly, so flat areas stay
        // unblurred; blended ones may be off by rounding.
        if (inside ? shown != want : std::fabs(shown - want) > 2) {
          ADD_FAILURE() << "(" << x << ", " << y << ") channel " << k << ": " << shown << ", want "
                        << want;
          ++wrong;
        }
      }
      // Counts output pixels that blend on at least one axis.
      mixed += sx != 0 || sy != 0;
    }
  }
  // At each of these sizes some footprints straddle an edge and some do not.
  EXPECT_GT(mixed, 0);
  EXPECT_LT(mixed, a.W * a.H);
}

INSTANTIATE_TEST_SUITE_P(Displays, Rules, testing::ValuesIn(kRules), RowName);

TEST(Rules, SharpMixesOnlyWhereAFootprintStraddlesAnEdge) {
  // 640 columns over 1024: a screen pixel is 1.6 output pixels wide. Column 1 covers
  // [0.625, 1.25): 0.25 of its 0.625 lies on pixel 1.
  std::vector<ScaleStep> cols(1024);
  ScaleSteps(ScaleRule::Sharp, 640, 1024, cols.data());
  EXPECT_EQ(cols[0].Index, 0);
  EXPECT_EQ(cols[0].Next, 0);
  EXPECT_EQ(cols[1].Index, 0);
  EXPECT_EQ(cols[1].Next, 102);  // 0.4 * 256
  // Column 2 covers 1.25 to 1.875 and so lies inside pixel 1.
  EXPECT_EQ(cols[2].Index, 1);
  EXPECT_EQ(cols[2].Next, 0);
  // The last footprint ends at exactly 640, so its weight for a next pixel is 0 and nothing past
  // the row is needed.
  EXPECT_EQ(cols[1023].Index, 639);
  EXPECT_EQ(cols[1023].Next, 0);
  // 200 CGA rows over 768 (three times repeated: 600): row 3 covers [0.78, 1.04).
  std::vector<ScaleStep> rows(768);
  ScaleSteps(ScaleRule::Sharp, 200, 768, rows.data());
  EXPECT_EQ(rows[2].Next, 0);
  EXPECT_EQ(rows[3].Index, 0);
  // 0.16 * 256 is 40.96 and 0.4 * 256 is 102.4: the weights are rounded to the nearest 256th, not
  // cut off.
  EXPECT_EQ(rows[3].Next, 41);  // 0.16 * 256
  // A whole factor leaves nothing to mix; smaller than the screen is nearest pixel.
  std::vector<ScaleStep> steps(1440);
  ScaleSteps(ScaleRule::Sharp, 720, 1440, steps.data());
  for (int x = 0; x < 1440; ++x) ASSERT_EQ(steps[x].Next, 0) << x;
  ScaleSteps(ScaleRule::Sharp, 640, 500, steps.data());
  for (int x = 0; x < 500; ++x) {
    ASSERT_EQ(steps[x].Index, x * 640 / 500) << x;
    ASSERT_EQ(steps[x].Next, 0) << x;
  }
}

// A PNG file read back: how it is stored, and its pixels decoded to RGB rows whatever the
// file holds.
struct Image {
  // Type starts at -1, which is no PNG colour type, so an image that was never read cannot pass
  // for one.
  int Width = 0, Height = 0, Depth = 0, Type = -1, PaletteEntries = 0;
  std::vector<uint8_t> Rgb;
  // Points at three bytes, red, green and blue, counted from the top left; x and y must lie inside
  // the picture.
  const uint8_t* At(int x, int y) const { return &Rgb[(y * Width + x) * 3]; }
};

bool ReadPng(const std::string& path, Image& img) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this point, so this branch releases the reader and
  // the file for a failure in any call below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  // Size, depth, type and palette are taken before the conversions are set, so they describe the
  // file as stored and not the RGB made from it.
  img.Width = static_cast<int>(png_get_image_width(png, info));
  img.Height = static_cast<int>(png_get_image_height(png, info));
  img.Depth = png_get_bit_depth(png, info);
  img.Type = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  // A file without a palette gives 0 here, and the count is then set to 0 explicitly.
  if (png_get_PLTE(png, info, &palette, &img.PaletteEntries) == 0) img.PaletteEntries = 0;
  // Whatever the file holds, as 8-bit RGB.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  // Needed after the conversions are chosen: it makes the row size reflect the RGB output rather
  // than the stored form.
  png_read_update_info(png, info);
  // Rows are read straight into a buffer of three bytes a pixel, so a different row size would
  // write past it.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(img.Width) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  img.Rgb.resize(static_cast<size_t>(img.Width) * img.Height * 3);
  for (int y = 0; y < img.Height; ++y) png_read_row(png, &img.Rgb[y * img.Width * 3], nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

class Snapshot : public testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes that run at the same time out of each other's
    // folder.
    dir_ = testing::TempDir() + "gcore-snap-" + std::to_string(getpid());
    std::string cmd = "mkdir -p '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir_ + "'";
    std::system(cmd.c_str());
  }
  // A width and height of 0 ask for the screen's own size. Calls within a test write to the same
  // path and share one PngWriter, so a later snapshot also shows that it replaces the earlier file
  // and keeps nothing of the earlier picture.
  Image Write(const Screen& s, int w = 0, int h = 0) {
    Image img;
    std::string path = dir_ + "/0001.png";
    EXPECT_TRUE(WriteSnapshot(png_, s, path.c_str(), w, h));
    EXPECT_TRUE(ReadPng(path, img));
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);  // the temporary name is gone
    return img;
  }
  std::string dir_;
  PngWriter png_;
};

// The standard PC colours by palette index, as 0xRRGGBB.
constexpr uint32_t kPcColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

uint32_t Rgb(const uint8_t* p) {
  return uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
}

TEST_F(Snapshot, DefaultPaletteOfSixteenColours) {
  for (Adapter a : {Adapter::Vga, Adapter::Ega}) {
    auto g = Headless(a);
    // One pixel of each colour, three columns apart on the first row, so each stands between
    // background pixels.
    for (int i = 0; i < 16; ++i) g->screen.Pixels[i * 3] = static_cast<uint8_t>(i);
    Image img = Write(g->screen);
    ASSERT_EQ(img.Width, 640);
    ASSERT_EQ(img.Height, a == Adapter::Vga ? 480 : 350);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Rgb(img.At(i * 3, 0)), kPcColours[i]) << i;
  }
}

TEST_F(Snapshot, TwoColourModesShowBlackAndWhite) {
  auto g = Headless(Adapter::Herc);
  g->screen.Pixels[1] = 1;
  SetRGBPalette(*g, 1, 63, 0, 0);  // ignored in two-colour modes
  // Swapping black and white would show if either call took effect.
  SetRGBPalette(*g, 0, 63, 63, 63);
  Image img = Write(g->screen);
  ASSERT_EQ(img.Width, 720);
  ASSERT_EQ(img.Height, 348);
  EXPECT_EQ(Rgb(img.At(0, 0)), 0x000000u);
  EXPECT_EQ(Rgb(img.At(1, 0)), 0xFFFFFFu);
}

TEST_F(Snapshot, RgbPaletteChangesWhatIsAlreadyDrawn) {
  auto g = Headless(Adapter::Vga);
  // The pixels are set before the palette changes, in row 1. A snapshot looks colours up when it
  // is written, so pixels already drawn change too.
  for (int i = 0; i < 16; ++i) g->screen.Pixels[640 + i] = static_cast<uint8_t>(i);
  SetRGBPalette(*g, 1, 63, 32, 1);    // (v << 2) | (v >> 4): 255, 130, 4
  SetRGBPalette(*g, 2, 0, 16, 15);    // 0, 65, 60
  SetRGBPalette(*g, 16, 63, 63, 63);  // no such entry: ignored
  SetRGBPalette(*g, -1, 63, 63, 63);
  Image img = Write(g->screen);
  EXPECT_EQ(Rgb(img.At(1, 1)), 0xFF8204u);
  EXPECT_EQ(Rgb(img.At(2, 1)), 0x00413Cu);
  for (int i = 3; i < 16; ++i) EXPECT_EQ(Rgb(img.At(i, 1)), kPcColours[i]) << i;
  EXPECT_EQ(Rgb(img.At(0, 1)), 0u);
  // Restores the palette while the pixels remain, so the next snapshot shows index 1 in its
  // standard colour again.
  GraphDefaults(*g);
  img = Write(g->screen);
  EXPECT_EQ(Rgb(img.At(1, 1)), kPcColours[1]);
}

TEST_F(Snapshot, ScaledByTheWindowsRule) {
  auto g = Headless(Adapter::Cga);
  // The very last pixel of the screen, where an error in rounding or in the row count would lose
  // it or spread it.
  g->screen.Pixels[199 * 640 + 639] = 1;
  Image img = Write(g->screen, 640, 480);
  ASSERT_EQ(img.Width, 640);
  ASSERT_EQ(img.Height, 480);
  // Screen row 199 covers output rows 478 and 479 (478 * 200 / 480 = 199).
  EXPECT_EQ(Rgb(img.At(639, 479)), 0xFFFFFFu);
  EXPECT_EQ(Rgb(img.At(639, 478)), 0xFFFFFFu);
  // 477 * 200 / 480 is 198.75, which still belongs to screen row 198.
  EXPECT_EQ(Rgb(img.At(639, 477)), 0u);
  EXPECT_EQ(Rgb(img.At(638, 479)), 0u);
}

// The file is a palette PNG at the depth of the mode's colours, its palette the mode's
// entries; every pixel, decoded, shows its index's colour, also at an output width whose
// rows end inside a byte and after a larger picture from the same writer.
TEST_F(Snapshot, PaletteFileAtTheModesDepth) {
  struct Case {
    Adapter Which;
    int Depth, Entries;
  };
  const Case cases[] = {{Adapter::Vga, 4, 16},
                        {Adapter::Ega, 4, 16},
                        {Adapter::Mcga, 1, 2},
                        {Adapter::Cga, 1, 2},
                        {Adapter::Herc, 1, 2}};
  for (const Case& c : cases) {
    auto g = Headless(c.Which);
    Screen& s = g->screen;
    for (int i = 0; i < s.Width * s.Height; ++i) {
      // Adding i / 13 shifts the sequence now and then, so the picture does not simply repeat and
      // a misplaced pixel is more likely to show.
      s.Pixels[i] = static_cast<uint8_t>((i * 7 + i / 13) % (GetMaxColor(*g) + 1));
    }
    // The first pair is the screen's own size. At 1003 columns a row takes 501.5 bytes at four
    // bits, or 125 bytes and 3 bits at one; five columns fill 2.5 bytes or five bits. Since the
    // same writer has just made a wider picture, leftovers in its row buffer would show here.
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{1003, 7}, std::pair{5, 999}}) {
      const Image img = Write(s, w, h);
      ASSERT_EQ(img.Type, PNG_COLOR_TYPE_PALETTE) << AdapterName(c.Which);
      EXPECT_EQ(img.Depth, c.Depth) << AdapterName(c.Which);
      EXPECT_EQ(img.PaletteEntries, c.Entries) << AdapterName(c.Which);
      ASSERT_EQ(img.Width, w ? w : s.Width);
      ASSERT_EQ(img.Height, h ? h : s.Height);
      for (int y = 0; y < img.Height; ++y) {
        for (int x = 0; x < img.Width; ++x) {
          // The nearest-pixel rule again, rounding down: output x shows screen column x * Width /
          // output width, and likewise for rows.
          const int sx = x * s.Width / img.Width, sy = y * s.Height / img.Height;
          const uint8_t* want = s.Palette[s.Pixels[sy * s.Width + sx]];
          ASSERT_EQ(Rgb(img.At(x, y)), Rgb(want)) << AdapterName(c.Which) << " " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(Snapshot, FailsWhereItCannotWrite) {
  auto g = Headless(Adapter::Vga);
  // The folder does not exist, and the failure must come back as false rather than the folder
  // being created.
  std::string path = dir_ + "/missing/0001.png";
  EXPECT_FALSE(WriteSnapshot(png_, g->screen, path.c_str()));
}

// A name as long as a folder entry can be has no room for a suffix: the temporary file must
// not need one, and none is left behind.
TEST_F(Snapshot, LongestNameIsWritten) {
  auto g = Headless(Adapter::Cga);
  const std::string name = std::string(251, 'a') + ".png";  // 255 bytes, the longest name
  const std::string path = dir_ + "/" + name;
  ASSERT_TRUE(WriteSnapshot(png_, g->screen, path.c_str())) << std::strerror(errno);
  Image img;
  ASSERT_TRUE(ReadPng(path, img));
  EXPECT_EQ(img.Width, 640);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    left.push_back(e.path().filename());
  }
  // The folder must hold exactly this one entry, which also rules out a temporary file under any
  // other name.
  EXPECT_EQ(left, std::vector<std::string>{name});
}

TEST(SnapshotNames, CountFromFourDigits) {
  const std::pair<int, const char*> cases[] = {
      {1, "0001.png"}, {42, "0042.png"}, {9999, "9999.png"}, {10000, "10000.png"}};
  for (const auto& [n, want] : cases) {
    char name[32];
    // Four is the least number of digits: 42 is padded to 0042, while 10000 takes five and loses
    // none.
    SnapshotName(n, name, sizeof name);
    EXPECT_STREQ(name, want);
  }
}

}  // namespace
