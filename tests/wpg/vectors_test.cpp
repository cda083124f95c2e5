// The vector records drawn on the headless device: lines, polylines, rectangles, polygons
// and ellipses, checked by the pixels they leave and the kit state they change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/rowname.h"
#include "wpg/handlers.h"

namespace {

constexpr uint8_t FillRecord = 1, LineRecord = 2, LineType = 5, PolylineType = 6;
constexpr uint8_t RectangleType = 7, PolygonType = 8, EllipseType = 9, EndRecord = 16;

// A 619 x 459 picture on the 640 x 480 screen maps one WPG unit to one pixel: WPG (x, y)
// lies at screen (10 + x, 469 - y).
constexpr uint16_t UnitWidth = 619, UnitHeight = 459;
int SX(int x) {
  return 10 + x;
}
int SY(int y) {
  return 469 - y;
}

Bytes Rec(uint8_t type, const Bytes& data) {
  return Cat({RecordHeader(type, static_cast<uint32_t>(data.size())), data});
}
Bytes End() {
  return RecordHeader(EndRecord, 0);
}

// Loads records after a Start record and dispatches them up to the End record. With clear
// the background bar (solid colour 15) is wiped first, leaving a black screen.
void Show(TestPicture& t, const Bytes& records, bool clear = true, uint16_t width = UnitWidth,
          uint16_t height = UnitHeight) {
  t.LoadRecords(width, height, records);
  if (clear) ClearDevice(t.graph);
  for (int i = 0; i < 100; ++i) {
    ReadRecordHeader(t.reader);
    if (t.reader.RecordType == EndRecord) return;
    DispatchRecord(t.pass, t.reader.RecordType);
  }
  ADD_FAILURE() << "End record not reached";
}

int LitPixels(const TestPicture& t) {
  int lit = 0;
  for (int y = 0; y < t.graph.screen.Height; ++y)
    for (int x = 0; x < t.graph.screen.Width; ++x) lit += t.Pixel(x, y) != 0;
  return lit;
}

Bytes SolidFill4() {
  return Rec(FillRecord, {1, 4});
}

TEST(Line, DrawsBetweenItsPointsAndLeavesThePositionOnTheLast) {
  TestPicture t;
  Show(t, Cat({Rec(LineType, Points({{10, 10}, {20, 10}})), End()}));
  EXPECT_EQ(t.Area(SX(9), SY(10), 13, 1), ".FFFFFFFFFFF.\n");
  EXPECT_EQ(GetX(t.graph), SX(20));
  EXPECT_EQ(GetY(t.graph), SY(10));
}

TEST(Line, StatedLengthIsIgnoredTheNextHeaderFollowsTheEightBytes) {
  TestPicture t;
  // States 10 bytes but holds 8: the two bytes after the points are the next header.
  Bytes second = Cat({Bytes{LineType, 8}, Points({{100, 100}, {110, 100}})});
  Show(t, Cat({RecordHeader(LineType, 10), Points({{10, 10}, {20, 10}}), second, End()}));
  EXPECT_EQ(t.Pixel(SX(15), SY(10)), 15);
  EXPECT_EQ(t.Area(SX(99), SY(100), 13, 1), ".FFFFFFFFFFF.\n");
}

TEST(Polyline, OnePointOnlyMovesThePosition) {
  TestPicture t;
  Show(t, Cat({Rec(PolylineType, Cat({Words({1}), Points({{40, 30}})})), End()}));
  EXPECT_EQ(LitPixels(t), 0);
  EXPECT_EQ(GetX(t.graph), SX(40));
  EXPECT_EQ(GetY(t.graph), SY(30));
}

TEST(Polyline, CountZeroDrawsNothingAndKeepsThePosition) {
  TestPicture t;
  Show(t, Cat({Rec(LineType, Points({{10, 10}, {20, 10}})), Rec(PolylineType, Words({0})), End()}));
  EXPECT_EQ(LitPixels(t), 11);
  EXPECT_EQ(GetX(t.graph), SX(20));
  EXPECT_EQ(GetY(t.graph), SY(10));
}

TEST(Polyline, SegmentsRunEndToEndAndAreNotClosed) {
  TestPicture t;
  Show(t,
       Cat({Rec(PolylineType, Cat({Words({3}), Points({{10, 10}, {30, 10}, {30, 30}})})), End()}));
  EXPECT_EQ(t.Pixel(SX(10), SY(10)), 15);
  EXPECT_EQ(t.Pixel(SX(30), SY(10)), 15);
  EXPECT_EQ(t.Pixel(SX(30), SY(30)), 15);
  EXPECT_EQ(t.Pixel(SX(20), SY(20)), 0);  // on the closing diagonal
  EXPECT_EQ(t.Pixel(SX(10), SY(30)), 0);
  EXPECT_EQ(LitPixels(t), 41);
  EXPECT_EQ(GetX(t.graph), SX(30));
  EXPECT_EQ(GetY(t.graph), SY(30));
}

TEST(Rectangle, BarInTheFillAndOutlineInTheDrawingColour) {
  TestPicture t;
  Show(t, Cat({SolidFill4(), Rec(RectangleType, Words({100, 100, 50, 30})), End()}));
  // Lower-left corner at screen (110, 369); the rectangle extends right and up.
  EXPECT_EQ(t.Pixel(SX(100), SY(100)), 15);
  EXPECT_EQ(t.Pixel(SX(150), SY(130)), 15);
  EXPECT_EQ(t.Pixel(SX(125), SY(115)), 4);
  EXPECT_EQ(t.Pixel(SX(151), SY(115)), 0);
  EXPECT_EQ(t.Pixel(SX(125), SY(131)), 0);
  EXPECT_EQ(t.Pixel(SX(125), SY(99)), 0);
}

TEST(Rectangle, SizeOutsideTheExtentShrinksToTheCorner) {
  TestPicture t;
  // The width maps past PixelWidth, so both sizes become 0 although the height fits.
  Show(t, Cat({SolidFill4(), Rec(RectangleType, Words({100, 100, 700, 30})), End()}));
  EXPECT_EQ(t.Area(SX(99), SY(101), 3, 3), "...\n.F.\n...\n");
  EXPECT_EQ(LitPixels(t), 1);
}

TEST(Rectangle, ZeroWidthIsAVerticalLine) {
  TestPicture t;
  Show(t, Cat({SolidFill4(), Rec(RectangleType, Words({100, 100, 0, 30})), End()}));
  for (int y = 100; y <= 130; ++y) EXPECT_EQ(t.Pixel(SX(100), SY(y)), 15) << y;
  EXPECT_EQ(t.Pixel(SX(100), SY(131)), 0);
  EXPECT_EQ(t.Pixel(SX(99), SY(115)), 0);
  EXPECT_EQ(t.Pixel(SX(101), SY(115)), 0);
  EXPECT_EQ(LitPixels(t), 31);
}

// EGA pixels are taller than wide: a 619 x 329 picture has ScaleX 1 and ScaleY about 1.88,
// so a size pair mapped on the wrong axis lands elsewhere. WPG y 0 lies on screen row 262.
void ShowOnEga(TestPicture& t, const Bytes& records) {
  Show(t, records, true, 619, 329);
  ASSERT_NEAR(t.frame.ScaleX, 1.0, 1e-9);
  ASSERT_NEAR(t.frame.ScaleY, 1.8807, 1e-4);
  ASSERT_EQ(t.frame.OriginY + t.frame.PixelHeight, 262);
}

TEST(Rectangle, WidthScalesByScaleXAndHeightByScaleY) {
  TestPicture t(Adapter::Ega);
  // Corner (100, 40) at screen (110, 241); 50 wide is 50 pixels, 60 high is 32.
  ShowOnEga(t, Cat({SolidFill4(), Rec(RectangleType, Words({100, 40, 50, 60})), End()}));
  EXPECT_EQ(t.Area(109, 225, 53, 1), ".F" + std::string(49, '4') + "F.\n");
  std::string column = ".\nF\n";
  for (int y = 210; y <= 240; ++y) column += "4\n";
  EXPECT_EQ(t.Area(125, 208, 1, 35), column + "F\n.\n");
}

TEST(Ellipse, RadiiScaleByTheirOwnAxis) {
  TestPicture t(Adapter::Ega);
  // Centre (300, 100) at screen (310, 209); radii 100 and 60 become 100 and 32 pixels.
  ShowOnEga(t,
            Cat({SolidFill4(), Rec(EllipseType, Words({300, 100, 100, 60, 0, 0, 360, 0})), End()}));
  EXPECT_EQ(t.Pixel(410, 209), 15);
  EXPECT_EQ(t.Pixel(411, 209), 0);
  EXPECT_EQ(t.Pixel(310, 177), 15);
  EXPECT_EQ(t.Pixel(310, 176), 0);
  EXPECT_EQ(t.Pixel(310, 241), 15);
  EXPECT_EQ(t.Pixel(310, 242), 0);
}

TEST(Polygon, OneVertexIsGivenTwiceAndOutlinedInColourZero) {
  TestPicture t;
  // The background bar stays (colour 15), so the colour-0 outline shows.
  Show(t, Cat({SolidFill4(), Rec(PolygonType, Cat({Words({1}), Points({{50, 40}})})), End()}),
       false);
  const GraphPoint* v = t.store.PolygonVertices;
  EXPECT_EQ(v[0].X, SX(50));
  EXPECT_EQ(v[0].Y, SY(40));
  EXPECT_EQ(v[1].X, SX(50));
  EXPECT_EQ(v[1].Y, SY(40));
  EXPECT_EQ(t.Area(SX(49), SY(41), 3, 3), "FFF\nF.F\nFFF\n");
}

TEST(Polygon, ThreeVerticesAreClosedByACopyOfTheFirst) {
  TestPicture t;
  Bytes points = Points({{100, 100}, {200, 100}, {150, 200}});
  Show(t, Cat({SolidFill4(), Rec(PolygonType, Cat({Words({3}), points})), End()}), false);
  const GraphPoint* v = t.store.PolygonVertices;
  const int want[4][2] = {{100, 100}, {200, 100}, {150, 200}, {100, 100}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].X, SX(want[i][0])) << i;
    EXPECT_EQ(v[i].Y, SY(want[i][1])) << i;
  }
  EXPECT_EQ(t.Pixel(SX(150), SY(130)), 4);   // inside
  EXPECT_EQ(t.Pixel(SX(150), SY(100)), 0);   // the bottom edge
  EXPECT_EQ(t.Pixel(SX(100), SY(100)), 0);   // a vertex
  EXPECT_EQ(t.Pixel(SX(105), SY(130)), 15);  // outside
}

TEST(Polygon, OutlineStateStaysForTheNextLine) {
  TestPicture t;
  // A dotted, thick, colour-4 line style is set, then replaced by the polygon's own.
  Show(t,
       Cat({Rec(LineRecord, Cat({Bytes{3, 4}, Words({3})})), SolidFill4(),
            Rec(PolygonType, Cat({Words({3}), Points({{100, 100}, {200, 100}, {150, 200}})})),
            Rec(LineType, Points({{10, 20}, {50, 20}})), End()}),
       false);
  EXPECT_EQ(t.graph.Colour, 0);
  EXPECT_EQ(t.graph.LineStyle, SolidLn);
  EXPECT_EQ(t.graph.LineThickness, NormWidth);
  // Solid and one pixel thin: every pixel of the line is 0, the rows around it are not.
  EXPECT_EQ(t.Area(SX(9), SY(21), 43, 3, 15), std::string(43, '#') + "\n#" + std::string(41, '.') +
                                                  "#\n" + std::string(43, '#') + "\n");
}

TEST(Polygon, CountZeroSetsTheOutlineStateAndDrawsNothing) {
  TestPicture t;
  Show(t, Cat({Rec(LineRecord, Cat({Bytes{3, 4}, Words({2})})), Rec(PolygonType, Words({0})),
               Rec(LineType, Points({{10, 20}, {50, 20}})), End()}));
  EXPECT_EQ(t.graph.Colour, 0);
  EXPECT_EQ(t.graph.LineStyle, SolidLn);
  EXPECT_EQ(t.graph.LineThickness, NormWidth);
  EXPECT_EQ(LitPixels(t), 0);
  // The line after the count word was read as a record: the position is its end.
  EXPECT_EQ(GetX(t.graph), SX(50));
  EXPECT_EQ(GetY(t.graph), SY(20));
}

// Vertices along the base from (100, 100) to (300, 100), then one apex at (200, 300): the
// triangle shows only when the last vertex of the record is drawn.
Bytes LongPolygon(uint16_t n) {
  Bytes data = Words({n});
  data.reserve(2 + 4u * n);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    uint16_t x = static_cast<uint16_t>(100 + 200 * i / (n - 2u));
    Bytes p = Points({{x, 100}});
    data.insert(data.end(), p.begin(), p.end());
  }
  Bytes apex = Points({{200, 300}});
  data.insert(data.end(), apex.begin(), apex.end());
  return data;
}

class LongPolygonTest : public testing::TestWithParam<uint16_t> {};

TEST_P(LongPolygonTest, IsDrawnWholeAndTheNextRecordFollowsIt) {
  uint16_t n = GetParam();
  TestPicture t;
  Show(t,
       Cat({SolidFill4(), Rec(PolygonType, LongPolygon(n)),
            Rec(LineType, Points({{10, 20}, {50, 20}})), End()}),
       false);
  const GraphPoint* v = t.store.PolygonVertices;
  EXPECT_EQ(v[n - 1].X, SX(200));
  EXPECT_EQ(v[n - 1].Y, SY(300));
  EXPECT_EQ(v[n].X, v[0].X);
  EXPECT_EQ(v[n].Y, v[0].Y);
  EXPECT_EQ(t.Pixel(SX(200), SY(280)), 4);  // near the apex
  EXPECT_EQ(t.Pixel(SX(200), SY(300)), 0);  // the apex, outlined
  EXPECT_EQ(t.Pixel(SX(120), SY(280)), 15);
  EXPECT_EQ(t.Pixel(SX(30), SY(20)), 0);  // the line after the polygon
  EXPECT_EQ(t.Pixel(SX(51), SY(20)), 15);
}

INSTANTIATE_TEST_SUITE_P(Counts, LongPolygonTest, testing::Values(3000, 65535),
                         [](const testing::TestParamInfo<uint16_t>& info) {
                           return "Vertices" + std::to_string(info.param);
                         });

// Ellipse at WPG (300, 230), screen (310, 239), radii 100 and 50, filled solid in colour 4
// and outlined in colour 15 on a black screen.
Bytes EllipseRecord(uint16_t rx, uint16_t ry, uint16_t rotation, uint16_t start, uint16_t end,
                    uint16_t flags) {
  return Rec(EllipseType, Words({300, 230, rx, ry, rotation, start, end, flags}));
}
constexpr int CX = 310, CY = 239;

struct Probe {
  int dx, dy, colour;  // from the centre
};

struct EllipseCase {
  const char* Name;
  uint16_t Start, End, Flags;
  std::vector<Probe> Probes;
};

// Probes: inside the quarter 90-180 only within the circle of radius 100 (-30, -80); inside
// that quarter of the ellipse (-30, -20); the lower-right quarter (30, 20); the rightmost
// point of the ellipse (100, 0); its top (0, -50).
const EllipseCase kEllipseCases[] = {
    {"Whole", 0, 360, 0, {{-30, -80, 0}, {-30, -20, 4}, {30, 20, 4}, {100, 0, 15}, {0, -50, 15}}},
    {"WholeWithPieFlag", 0, 360, 1, {{-30, -80, 0}, {-30, -20, 4}, {30, 20, 4}, {100, 0, 15}}},
    {"WholeWithSectorFlag", 0, 360, 2, {{-30, -80, 0}, {-30, -20, 4}, {30, 20, 4}, {100, 0, 15}}},
    {"WholeWithBothFlags", 0, 360, 3, {{-30, -80, 0}, {-30, -20, 4}, {30, 20, 4}, {100, 0, 15}}},
    {"From360To0IsAnOutline",
     360,
     0,
     0,
     {{-30, -20, 0}, {30, 20, 0}, {100, 0, 15}, {-100, 0, 15}, {0, 50, 15}}},
    {"From0To720IsAnOutline",
     0,
     720,
     0,
     {{-30, -20, 0}, {30, 20, 0}, {100, 0, 15}, {-100, 0, 15}, {0, 50, 15}}},
    {"ArcOnly",
     90,
     180,
     0,
     {{-30, -80, 0}, {-30, -20, 0}, {100, 0, 0}, {0, -50, 15}, {-100, 0, 15}}},
    {"PieSliceOfRadiusRx",
     90,
     180,
     1,
     {{-30, -80, 4}, {-30, -20, 4}, {30, 20, 0}, {100, 0, 0}, {0, -100, 15}}},
    {"Sector", 90, 180, 2, {{-30, -80, 0}, {-30, -20, 4}, {30, 20, 0}, {100, 0, 0}, {0, -50, 15}}},
    {"PieSliceThenSector", 90, 180, 3, {{-30, -80, 4}, {-30, -20, 4}, {30, 20, 0}, {100, 0, 0}}},
    {"Bit2AloneIsTheArc",
     90,
     180,
     4,
     {{-30, -80, 0}, {-30, -20, 0}, {100, 0, 0}, {0, -50, 15}, {-100, 0, 15}}},
};

class EllipseTable : public testing::TestWithParam<EllipseCase> {};

TEST_P(EllipseTable, DrawsTheFigureOfItsAnglesAndFlags) {
  const EllipseCase& c = GetParam();
  TestPicture t;
  Show(t, Cat({SolidFill4(), EllipseRecord(100, 50, 0, c.Start, c.End, c.Flags), End()}));
  for (const Probe& p : c.Probes) {
    EXPECT_EQ(t.Pixel(CX + p.dx, CY + p.dy), p.colour) << "at " << p.dx << ", " << p.dy;
  }
}

INSTANTIATE_TEST_SUITE_P(Figures, EllipseTable, testing::ValuesIn(kEllipseCases), RowName);

TEST(Ellipse, RadiusOutsideTheExtentGivesZeroRadii) {
  TestPicture t;
  // rx 700 exceeds PixelWidth 619; ry 50 would fit but becomes 0 too.
  Show(t, Cat({SolidFill4(), EllipseRecord(700, 50, 0, 0, 360, 0), End()}));
  EXPECT_EQ(t.Pixel(CX, CY - 20), 0);
  EXPECT_EQ(t.Pixel(CX + 20, CY), 0);
  EXPECT_LE(LitPixels(t), 1);
}

TEST(Ellipse, RotationIsIgnored) {
  TestPicture plain, rotated;
  Show(plain, Cat({SolidFill4(), EllipseRecord(100, 50, 0, 30, 250, 2), End()}));
  Show(rotated, Cat({SolidFill4(), EllipseRecord(100, 50, 45, 30, 250, 2), End()}));
  EXPECT_EQ(plain.Pixel(CX - 30, CY - 20), 4);
  EXPECT_EQ(rotated.Pixel(CX - 30, CY - 20), 4);
  const Screen& a = plain.graph.screen;
  const Screen& b = rotated.graph.screen;
  EXPECT_EQ(std::memcmp(a.Pixels, b.Pixels, a.Capacity), 0);
}

TEST(Ellipse, ReadsSixteenBytes) {
  TestPicture t;
  Show(t, Cat({SolidFill4(), EllipseRecord(100, 50, 0, 90, 180, 0),
               Rec(LineType, Points({{10, 10}, {20, 10}})), End()}));
  EXPECT_EQ(t.Pixel(SX(15), SY(10)), 15);
}

}  // namespace
