// Complete rendering of curved polylines (type 19): every segment drawn, signed control
// points, the fill by the attribute in force, and point counts that are not segments.
#include <gtest/gtest.h>

#include "tests/support/complete.h"
#include "tests/support/rowname.h"

namespace {

constexpr uint8_t FillRecord = 1, CurveType = 19;
constexpr uint32_t Red = 0xFF0000;  // default entry 40

int SX(int x) {
  return 10 + x;
}
int SY(int y) {
  return 469 - y;
}

Bytes Curve(std::initializer_list<std::pair<int16_t, int16_t>> points) {
  return Rec(CurveType,
             Cat({Words({0, 0, static_cast<uint16_t>(points.size())}), SignedPoints(points)}));
}

bool InkInColumn(const CompletePicture& t, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    if (t.Rgb(x, y) == Ink) return true;
  return false;
}

TEST(CompleteCurve, DrawsEverySegment) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(
      619, 459,
      Curve({{100, 200}, {133, 200}, {166, 200}, {200, 200}, {233, 200}, {266, 200}, {300, 200}})));
  EXPECT_EQ(t.Rgb(SX(150), SY(200)), Ink);
  EXPECT_EQ(t.Rgb(SX(250), SY(200)), Ink);
  EXPECT_EQ(t.Rgb(SX(300), SY(200)), Ink);
  EXPECT_EQ(t.Rgb(SX(302), SY(200)), Paper);
}

// Controls at y = -100: the curve's middle comes down to y = 0, the picture's bottom row.
TEST(CompleteCurve, ControlPointsAreSigned) {
  CompletePicture t;
  ASSERT_TRUE(t.DrawRecords(
      619, 459,
      Cat({Rec(FillRecord, {0, 0}), Curve({{100, 300}, {150, -100}, {250, -100}, {300, 300}})})));
  EXPECT_TRUE(InkInColumn(t, SX(200), SY(3), SY(-3)));
  EXPECT_FALSE(InkInColumn(t, SX(200), SY(459), SY(10)));
}

// A closed figure of straight segments: filled only when the fill is not hollow, and its
// outline is the open curve (nothing drawn back to the start when the curve ends elsewhere).
struct CurveFillCase {
  const char* Name;
  uint8_t FillStyle;
  uint32_t Inside;
};

const CurveFillCase kCurveFillCases[] = {{"Solid", 1, Red}, {"Hollow", 0, Paper}};

class CompleteCurveFill : public testing::TestWithParam<CurveFillCase> {};

TEST_P(CompleteCurveFill, OnlyWhenTheFillIsNotHollow) {
  CompletePicture t;
  ASSERT_TRUE(
      t.DrawRecords(619, 459,
                    Cat({Rec(FillRecord, {GetParam().FillStyle, 40}), Curve({{100, 100},
                                                                             {100, 100},
                                                                             {300, 100},
                                                                             {300, 100},
                                                                             {300, 100},
                                                                             {200, 300},
                                                                             {200, 300}})})));
  EXPECT_EQ(t.Rgb(SX(200), SY(150)), GetParam().Inside);
  EXPECT_EQ(t.Rgb(SX(200), SY(100)), Ink);  // the first segment, stroked
  EXPECT_NE(t.Rgb(SX(150), SY(200)), Ink);  // no stroke from the end back to the start
}

INSTANTIATE_TEST_SUITE_P(Fills, CompleteCurveFill, testing::ValuesIn(kCurveFillCases), RowName);

TEST(CompleteCurve, CountNotOfSegmentsIsAPolyline) {
  CompletePicture t;
  ASSERT_TRUE(
      t.DrawRecords(619, 459, Curve({{100, 100}, {200, 100}, {200, 200}, {300, 200}, {300, 300}})));
  EXPECT_EQ(t.Rgb(SX(150), SY(100)), Ink);
  EXPECT_EQ(t.Rgb(SX(200), SY(150)), Ink);
  EXPECT_EQ(t.Rgb(SX(300), SY(250)), Ink);
}

// Far-out control points cost at most 64 pieces a segment and are clipped like the rest.
TEST(CompleteCurve, HugeControlPointsStayBounded) {
  CompletePicture t;
  ASSERT_TRUE(
      t.DrawRecords(619, 459, Curve({{100, 100}, {-32768, 32767}, {32767, -32768}, {300, 100}})));
  EXPECT_EQ(t.Rgb(SX(100), SY(100)), Ink);
}

}  // namespace
