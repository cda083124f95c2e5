// The kit's modes, registration, errors, defaults and colour, on the headless back end and
// on test back ends that count their calls or cannot start.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/graph/graph.h"
#include "platform/video/backends.h"
#include "tests/support/rowname.h"

namespace {

// Starts from InitHeadlessGraph instead of SelectVideo, driver registration and InitGraph, so the
// tests that use it can draw at once and depend on none of those steps.
std::unique_ptr<GraphState> Headless(Adapter adapter) {
  auto g = std::make_unique<GraphState>();
  InitHeadlessGraph(*g, adapter);
  return g;
}

// One adapter with what its best mode must report. Name is also the string handed to SelectVideo
// and FindAdapter, so it must be the adapter's exact name.
struct ModeCase {
  const char* Name;
  ::Adapter Adapter;
  int Width, Height, MaxColour;
  // Horizontal part of the aspect ratio, against a vertical part of 10000 in every row: with 7292,
  // a horizontal radius of 100 matches a vertical one of about 73.
  uint16_t AspectX;
};

const ModeCase kModes[] = {
    {"vga", Adapter::Vga, 640, 480, 15, 10000}, {"mcga", Adapter::Mcga, 640, 480, 1, 10000},
    {"ega", Adapter::Ega, 640, 350, 15, 7292},  {"cga", Adapter::Cga, 640, 200, 1, 4167},
    {"herc", Adapter::Herc, 720, 348, 1, 6444},
};

class Modes : public testing::TestWithParam<ModeCase> {};

TEST_P(Modes, BestModeOfTheAdapter) {
  const ModeCase& m = GetParam();
  auto g = std::make_unique<GraphState>();
  ASSERT_TRUE(SelectVideo(*g, FindVideoBackend("headless"), m.Name));
  // All three drivers are registered, so one loop serves every row; InitGraph fails when the
  // driver of the selected adapter is absent.
  for (BuiltIn b : {BuiltIn::CgaDriver, BuiltIn::EgaVgaDriver, BuiltIn::HercDriver}) {
    EXPECT_GE(RegisterBGIdriver(*g, b), 0);
  }
  EXPECT_GE(RegisterBGIfont(*g, BuiltIn::TriplexFont), 0);
  // Both are passed in as 0 and driver is written back: positive once graphics mode is on, a
  // negative error code on failure.
  int driver = 0, mode = 0;
  InitGraph(*g, driver, mode, "");
  EXPECT_GT(driver, 0);
  EXPECT_EQ(GraphResult(*g), GrOk);
  EXPECT_TRUE(g->Active);
  EXPECT_EQ(g->screen.Width, m.Width);
  EXPECT_EQ(g->screen.Height, m.Height);
  // Coordinates start at 0, so a width of 640 gives a largest x of 639.
  EXPECT_EQ(GetMaxX(*g), m.Width - 1);
  EXPECT_EQ(GetMaxY(*g), m.Height - 1);
  EXPECT_EQ(GetMaxColor(*g), m.MaxColour);
  uint16_t ax = 0, ay = 0;
  GetAspectRatio(*g, ax, ay);
  EXPECT_EQ(ax, m.AspectX);
  EXPECT_EQ(ay, 10000);
  EXPECT_EQ(GetColor(*g), m.MaxColour);
  CloseGraph(*g);
  EXPECT_FALSE(g->Active);
}

TEST_P(Modes, NameAndAdapterFindEachOther) {
  const ModeCase& m = GetParam();
  // Starts as an adapter other than the expected one, so a lookup that reports success without
  // writing its result cannot pass.
  Adapter found = m.Adapter == Adapter::Vga ? Adapter::Herc : Adapter::Vga;
  ASSERT_TRUE(FindAdapter(m.Name, found));
  EXPECT_EQ(found, m.Adapter);
  EXPECT_STREQ(AdapterName(m.Adapter), m.Name);
}

INSTANTIATE_TEST_SUITE_P(Adapters, Modes, testing::ValuesIn(kModes), RowName);

TEST(Setup, UnknownNamesSelectNothing) {
  auto g = std::make_unique<GraphState>();
  EXPECT_FALSE(SelectVideo(*g, FindVideoBackend("headless"), "svga"));
  EXPECT_FALSE(SelectVideo(*g, FindVideoBackend("curses"), "vga"));
  // Neither a bad adapter name nor a bad back end name may leave a back end behind, even when the
  // other half of the request was valid.
  EXPECT_EQ(g->Backend, nullptr);
  EXPECT_TRUE(SelectVideo(*g, FindVideoBackend("headless"), "ega"));
  EXPECT_EQ(g->screen.Adapter, Adapter::Ega);
}

TEST(Setup, AdapterNamesInTableOrder) {
  // The first separator goes between names and the second only before the last one.
  EXPECT_EQ(AdapterNames(", ", " or "), "vga, mcga, ega, cga or herc");
  EXPECT_EQ(AdapterNames("|", "|"), "vga|mcga|ega|cga|herc");
  Adapter a = Adapter::Cga;
  // Matching is exact: case, an empty name and a trailing space all count. A failed lookup must
  // also leave the caller's variable alone, which the Cga check at the end shows.
  for (const char* name : {"VGA", "", "svga", "vga "}) EXPECT_FALSE(FindAdapter(name, a)) << name;
  EXPECT_FALSE(FindAdapter(nullptr, a));
  EXPECT_EQ(a, Adapter::Cga);
}

TEST(Setup, RegistrationTakesOnlyWhatItIsFor) {
  auto g = std::make_unique<GraphState>();
  EXPECT_LT(RegisterBGIdriver(*g, BuiltIn::TriplexFont), 0);
  EXPECT_LT(RegisterBGIfont(*g, BuiltIn::HercDriver), 0);
  // Refused is indexed by the numeric value of the BuiltIn, so this makes a registration fail that
  // would otherwise succeed.
  g->Faults.Refused[static_cast<int>(BuiltIn::HercDriver)] = true;
  EXPECT_LT(RegisterBGIdriver(*g, BuiltIn::HercDriver), 0);
  EXPECT_GE(RegisterBGIdriver(*g, BuiltIn::CgaDriver), 0);
  // The error of the earlier refusals is still pending: the successful registration just before
  // does not reset it.
  EXPECT_NE(GraphResult(*g), GrOk);
}

TEST(Setup, InitGraphNeedsTheAdaptersDriver) {
  auto g = std::make_unique<GraphState>();
  ASSERT_TRUE(SelectVideo(*g, FindVideoBackend("headless"), "herc"));
  // Every driver but the one for herc, so the failure comes from the missing match and not from an
  // empty registry.
  RegisterBGIdriver(*g, BuiltIn::CgaDriver);
  RegisterBGIdriver(*g, BuiltIn::EgaVgaDriver);
  int driver = 0, mode = 0;
  InitGraph(*g, driver, mode, "");
  EXPECT_LT(driver, 0);
  EXPECT_FALSE(g->Active);
  // Kept in a variable because reading the result resets it; a second call would return GrOk.
  int code = GraphResult(*g);
  EXPECT_EQ(code, driver);
  EXPECT_STRNE(GraphErrorMsg(code), GraphErrorMsg(GrOk));
}

TEST(Setup, GraphResultIsClearedByReading) {
  auto g = Headless(Adapter::Vga);
  // Vga colours end at 15, so 16 is the first value refused and leaves an error to read.
  SetColor(*g, 16);
  EXPECT_NE(GraphResult(*g), GrOk);
  EXPECT_EQ(GraphResult(*g), GrOk);
}

TEST(Setup, EveryCodeHasItsOwnMessage) {
  const int codes[] = {
      GrOk,        GrNoInitGraph, GrNotDetected,    GrFileNotFound,  GrInvalidDriver, GrNoLoadMem,
      GrNoScanMem, GrNoFloodMem,  GrFontNotFound,   GrNoFontMem,     GrInvalidMode,   GrError,
      GrIOerror,   GrInvalidFont, GrInvalidFontNum, GrInvalidVersion};
  for (int a : codes) {
    EXPECT_GT(std::strlen(GraphErrorMsg(a)), 0u);
    for (int b : codes) {
      if (a != b) {
        EXPECT_STRNE(GraphErrorMsg(a), GraphErrorMsg(b)) << a << " " << b;
      }
    }
  }
}

// A back end that counts its calls and can refuse to start.
struct Counts {
  int Opens = 0, Presents = 0, Forced = 0, Closes = 0;
  bool Refuse = false;
};
// Lives at namespace scope because the back end's lambdas capture nothing and so can reach only
// such a variable. It outlasts each test, hence the reset in Counting.
Counts counts;

const VideoBackend CountingBackend = {
    .Name = "counting",
    .Available = [] { return true; },
    .Open =
        [](Screen&) {
          ++counts.Opens;
          return !counts.Refuse;
        },
    .Present =
        [](Screen&, bool force) {
          ++counts.Presents;
          // The bool adds 1 for a forced present and 0 otherwise, so Forced never exceeds
          // Presents.
          counts.Forced += force;
        },
    .PollKey = [](Screen&, uint8_t&) { return false; },
    .WaitEvent = [](Screen&, int) { return false; },
    .Closed = [](const Screen&) { return false; },
    .Close = [](Screen&) { ++counts.Closes; },
    .BringsKeys = false,
};

// Gives a state ready for InitGraph but not yet in graphics mode. The counters are shared, so a
// second call also wipes the counts of a state made earlier.
std::unique_ptr<GraphState> Counting(bool refuse) {
  counts = Counts{};
  // Must follow the reset, which would put Refuse back to false.
  counts.Refuse = refuse;
  auto g = std::make_unique<GraphState>();
  for (BuiltIn b : {BuiltIn::CgaDriver, BuiltIn::EgaVgaDriver, BuiltIn::HercDriver}) {
    RegisterBGIdriver(*g, b);
  }
  // Set directly, since this back end is local to the test and is not looked up by name. The state
  // only points to it, which is sound because the object has static lifetime.
  g->Backend = &CountingBackend;
  return g;
}

TEST(Setup, BackEndThatCannotStartFailsInitGraph) {
  auto g = Counting(true);
  int driver = 0, mode = 0;
  InitGraph(*g, driver, mode, "");
  EXPECT_LT(driver, 0);
  EXPECT_FALSE(g->Active);
  EXPECT_EQ(GraphResult(*g), driver);
  // Open failed, so there is nothing to release, and CloseGraph must not pass a Close on to the
  // back end.
  CloseGraph(*g);
  EXPECT_EQ(counts.Closes, 0);
}

TEST(Setup, SecondCloseGraphHasNoEffect) {
  auto g = Counting(false);
  int driver = 0, mode = 0;
  InitGraph(*g, driver, mode, "");
  ASSERT_GT(driver, 0);
  EXPECT_EQ(counts.Opens, 1);
  EXPECT_GE(counts.Forced, 1);  // the blank screen is shown at once
  CloseGraph(*g);
  CloseGraph(*g);
  EXPECT_EQ(counts.Closes, 1);
  EXPECT_FALSE(g->Active);
  // InitGraph has already presented at least once, so the check compares with this count and not
  // with zero.
  int presents = counts.Presents;
  PresentScreen(*g, true);
  EXPECT_EQ(counts.Presents, presents);  // nothing is shown once graphics mode is off
}

TEST(State, SetColorAboveMaxColorIsRefused) {
  auto g = Headless(Adapter::Cga);
  // Cga allows colours 0 and 1 and starts at 1. Moving to 0 first shows that the refused 2 keeps
  // the current colour and neither clamps to 1 nor restores the default.
  SetColor(*g, 0);
  SetColor(*g, 2);
  EXPECT_EQ(GetColor(*g), 0);
  EXPECT_EQ(GraphResult(*g), GrError);
  SetColor(*g, 1);
  EXPECT_EQ(GetColor(*g), 1);
}

TEST(State, GraphDefaultsResetsTheDrawingState) {
  auto g = Headless(Adapter::Vga);
  // Apart from LeftText, the settings made here differ from the defaults checked below, so a field
  // that GraphDefaults forgets shows up as a failure.
  SetColor(*g, 3);
  g->FillStyle = UserFill;
  g->FillColour = 2;
  g->LineStyle = UserBitLn;
  g->LinePattern = 0x00FF;
  g->LineThickness = ThickWidth;
  SetTextStyle(*g, TriplexFont, HorizDir, 4);
  SetUserCharSize(*g, 3, 2, 5, 4);
  SetTextJustify(*g, LeftText, BottomText);
  MoveTo(*g, 17, 23);
  // Turns entry 15 black, so the 0xFF expected later can come only from the palette being
  // restored.
  SetRGBPalette(*g, 15, 0, 0, 0);
  GraphDefaults(*g);
  EXPECT_EQ(GetColor(*g), 15);
  EXPECT_EQ(g->FillStyle, SolidFill);
  EXPECT_EQ(g->FillColour, 15);
  EXPECT_EQ(g->LineStyle, SolidLn);
  EXPECT_EQ(g->LinePattern, 0xFFFF);
  EXPECT_EQ(g->LineThickness, NormWidth);
  EXPECT_EQ(g->Font, DefaultFont);
  EXPECT_EQ(g->CharSize, 1);
  // Compares the scale as a percentage, so any equal pair of factors passes. The 3/2 and 5/4 set
  // above would give 150 and 125.
  EXPECT_EQ(g->MulX * 100 / g->DivX, 100);
  EXPECT_EQ(g->MulY * 100 / g->DivY, 100);
  EXPECT_EQ(g->HorizJustify, LeftText);
  EXPECT_EQ(g->VertJustify, TopText);
  EXPECT_EQ(GetX(*g), 0);
  EXPECT_EQ(GetY(*g), 0);
  EXPECT_EQ(g->screen.Palette[15][0], 0xFF);
  EXPECT_EQ(TextHeight(*g, "A", 1), 8);
}

TEST(State, MoveToSetsThePosition) {
  auto g = Headless(Adapter::Ega);
  // Both coordinates lie off the 640 x 350 screen: the position is stored as given, with no
  // clamping.
  MoveTo(*g, -5, 400);
  EXPECT_EQ(GetX(*g), -5);
  EXPECT_EQ(GetY(*g), 400);
}

}  // namespace
