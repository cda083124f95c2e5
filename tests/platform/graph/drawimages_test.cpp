// Pixels, block images and clearing: the round trip, the band the bitmap scroller copies,
// rectangles reaching off the screen, the bottom cut and the right-edge drop.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/graph/graph.h"
#include "tests/platform/graph/draw_test.h"

namespace {

// Draws into a graph from MakeGraph and reads pixels back, so an image operation is judged by what
// ends up on the screen. In most tests Paint or Bar fills an area, GetImage stores a rectangle in
// a buffer sized by ImageSize, and PutImage draws it elsewhere. Area turns screen pixels into
// text, which is compared with the text taken before the move or with a literal Pic. The Images
// suite runs on four adapters, since the bytes needed per pixel differ between them; the remaining
// tests name an adapter or take MakeGraph's default.
constexpr size_t kImageBuffer = 5000;  // the scroller's one fixed buffer

// Paints a w x h area at (x, y) with a colour per pixel that differs from its neighbours.
void Paint(GraphState& g, int x, int y, int w, int h) {
  // With sixteen colours the value moves by 3 across and 7 down, modulo 16. With two colours both
  // steps are odd, so the result is a checkerboard starting with 1 at the top left.
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c)
      PutPixel(g, x + c, y + r, (r * 7 + c * 3 + 1) % (GetMaxColor(g) + 1));
  }
}

TEST(PutPixel, IgnoresPointsOffTheScreen) {
  auto g = MakeGraph();
  PutPixel(*g, -1, 0, 15);
  PutPixel(*g, 640, 0, 15);
  PutPixel(*g, 0, -1, 15);
  PutPixel(*g, 0, 480, 15);
  PutPixel(*g, 639, 479, 7);
  EXPECT_EQ(GetPixel(*g, 639, 479), 7);
  EXPECT_EQ(GetPixel(*g, 640, 0), 0);
  // The loop stops one short of the last index, which is (639, 479), the pixel set on purpose.
  // Without a range check (640, 0) would land on index 640, the start of row 1, so the whole
  // screen is searched.
  for (int i = 0; i < 640 * 480 - 1; ++i) ASSERT_EQ(g->screen.Pixels[i], 0) << i;
}

class Images : public testing::TestWithParam<Adapter> {};

TEST_P(Images, RoundTripPutsTheBlockBackUnchanged) {
  auto g = MakeGraph(GetParam());
  Paint(*g, 3, 5, 37, 9);
  // Both corners belong to the rectangle: columns 3 to 39 are 37 and rows 5 to 13 are 9, the size
  // painted above.
  std::vector<uint8_t> buffer(ImageSize(*g, 3, 5, 39, 13));
  GetImage(*g, 3, 5, 39, 13, buffer.data());
  const std::string want = Area(*g, 3, 5, 37, 9);
  ClearDevice(*g);
  PutImage(*g, 100, 50, buffer.data(), CopyPut);
  EXPECT_EQ(Area(*g, 100, 50, 37, 9), want);
  // Columns 99 to 137 of the row above the block, one more than the block on each side, must have
  // stayed blank.
  EXPECT_EQ(Area(*g, 99, 49, 39, 1), std::string(39, '.') + '\n');
  EXPECT_EQ(Area(*g, 137, 50, 1, 9), Pic({".", ".", ".", ".", ".", ".", ".", ".", "."}));
}

TEST_P(Images, ScrollBandOfFullWidthRowsFitsTheFixedBuffer) {
  auto g = MakeGraph(GetParam());
  // With GetMaxX 639 this is 7 + 1 = 8 rows, with 719 it is 6 + 1 = 7.
  const int band = 5000 / GetMaxX(*g) + 1;
  const uint32_t size = ImageSize(*g, 0, 0, GetMaxX(*g), band - 1);
  EXPECT_LE(size, kImageBuffer);
  // Guarded on both sides: GetImage writes exactly ImageSize bytes.
  std::vector<uint8_t> buffer(kImageBuffer + 64, 0xA5);
  Paint(*g, 0, 20, GetMaxX(*g) + 1, band);
  const std::string want = Area(*g, 0, 20, GetMaxX(*g) + 1, band);
  GetImage(*g, 0, 20, GetMaxX(*g), 19 + band, buffer.data() + 32);
  EXPECT_EQ(buffer[31], 0xA5);
  EXPECT_EQ(buffer[32 + size], 0xA5);
  // Eight rows go from 20..27 to 12..19, directly above the source and not overlapping it, as when
  // scrolling up by one band.
  PutImage(*g, 0, 20 - band, buffer.data() + 32, CopyPut);
  EXPECT_EQ(Area(*g, 0, 20 - band, GetMaxX(*g) + 1, band), want);
}

TEST_P(Images, RectangleBelowTheBottomIsStoredWholeWithColourZero) {
  auto g = MakeGraph(GetParam());
  const int bottom = GetMaxY(*g);
  SetFillStyle(*g, SolidFill, 1);
  Bar(*g, 0, 0, GetMaxX(*g), bottom);
  // Eight rows, of which three are on the screen and five lie below it.
  const uint32_t size = ImageSize(*g, 0, bottom - 2, 9, bottom + 5);
  EXPECT_EQ(size, ImageSize(*g, 0, 0, 9, 7));  // counts all 8 rows
  std::vector<uint8_t> buffer(size);
  GetImage(*g, 0, bottom - 2, 9, bottom + 5, buffer.data());
  PutImage(*g, 0, 0, buffer.data(), CopyPut);
  const char* lit = GetMaxColor(*g) == 1 ? "##########" : "1111111111";
  // The five stored rows of zeros overwrite the bar, while row 8, just past the block, still shows
  // it.
  EXPECT_EQ(Area(*g, 0, 0, 10, 9), Pic({lit, lit, lit, "..........", "..........", "..........",
                                        "..........", "..........", lit}));
}

// The enumerator's number is the index, so the names must stand in the order of the enum,
// including adapters the suite does not use.
std::string AdapterName(const testing::TestParamInfo<Adapter>& info) {
  constexpr const char* kNames[] = {"Vga", "Mcga", "Ega", "Cga", "Herc"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Adapters, Images,
                         testing::Values(Adapter::Vga, Adapter::Ega, Adapter::Cga, Adapter::Herc),
                         AdapterName);

TEST(Images, SizeHoldsAHeaderAndFourBitsAPixel) {
  auto vga = MakeGraph(Adapter::Vga);
  auto herc = MakeGraph(Adapter::Herc);
  EXPECT_EQ(ImageSize(*vga, 0, 0, 639, 7), 4u + 8 * 320);
  // One pixel of four bits still takes a whole byte. On Herc a pixel is one bit, so the nine
  // pixels below take two bytes.
  EXPECT_EQ(ImageSize(*vga, 5, 5, 5, 5), 4u + 1);
  EXPECT_EQ(ImageSize(*herc, 0, 0, 719, 6), 4u + 7 * 90);
  EXPECT_EQ(ImageSize(*herc, 0, 0, 8, 0), 4u + 2);
}

TEST(PutImage, CutsTheBlockAtTheBottomEdge) {
  auto g = MakeGraph();
  Paint(*g, 0, 0, 6, 8);
  std::vector<uint8_t> buffer(ImageSize(*g, 0, 0, 5, 7));
  GetImage(*g, 0, 0, 5, 7, buffer.data());
  const std::string top = Area(*g, 0, 0, 6, 3);
  // Rows 477, 478 and 479 are on the screen; the block's other five are cut.
  PutImage(*g, 200, 477, buffer.data(), CopyPut);
  EXPECT_EQ(Area(*g, 200, 477, 6, 3), top);
}

TEST(PutImage, DropsABlockPassingTheRightEdge) {
  auto g = MakeGraph();
  Paint(*g, 0, 0, 10, 4);
  std::vector<uint8_t> buffer(ImageSize(*g, 0, 0, 9, 3));
  GetImage(*g, 0, 0, 9, 3, buffer.data());
  // Ten columns from 631 end at 640, one past the edge, and the whole block is dropped rather than
  // cut.
  PutImage(*g, 631, 100, buffer.data(), CopyPut);
  EXPECT_EQ(Area(*g, 620, 100, 20, 4), Pic({"....................", "....................",
                                            "....................", "...................."}));
  PutImage(*g, 630, 100, buffer.data(), CopyPut);  // ends on the last column: drawn
  EXPECT_EQ(Area(*g, 630, 100, 10, 4), Area(*g, 0, 0, 10, 4));
}

TEST(PutImage, CutsTheBlockAtTheTopAndLeftEdges) {
  auto g = MakeGraph();
  Paint(*g, 0, 0, 10, 6);
  std::vector<uint8_t> buffer(ImageSize(*g, 0, 0, 9, 5));
  GetImage(*g, 0, 0, 9, 5, buffer.data());
  // Placed at (-3, -2), the block's pixel (3, 2) lands on (0, 0), leaving 7 of 10 columns and 4 of
  // 6 rows.
  const std::string inner = Area(*g, 3, 2, 7, 4);
  ClearDevice(*g);
  PutImage(*g, -3, -2, buffer.data(), CopyPut);
  EXPECT_EQ(Area(*g, 0, 0, 7, 4), inner);
  EXPECT_EQ(Area(*g, 7, 0, 1, 5), Pic({".", ".", ".", ".", "."}));
}

TEST(ClearDevice, BlanksTheScreenAndHomesThePosition) {
  auto g = MakeGraph(Adapter::Herc);
  SetFillStyle(*g, SolidFill, 1);
  Bar(*g, 0, 0, 719, 347);
  MoveTo(*g, 30, 40);
  ClearDevice(*g);
  EXPECT_EQ(GetX(*g), 0);
  EXPECT_EQ(GetY(*g), 0);
  for (int i = 0; i < 720 * 348; ++i) ASSERT_EQ(g->screen.Pixels[i], 0) << i;
}

}  // namespace
