// Start-up pieces in-process: the kit's registrations and graphics mode with injected
// failures, the memory block, and the exit hook.
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include <memory>

#include "driver/run.h"
#include "platform/dos/faults.h"
#include "platform/dos/memory.h"
#include "platform/video/backends.h"
#include "tests/support/rowname.h"

namespace {

// Console lines go to standard output; a death test only sees standard error.
void ConsoleToStderr() {
  // Makes descriptor 1 a copy of descriptor 2. It is called inside the death test blocks, so only
  // the child's output is redirected.
  dup2(2, 1);
}

// One built-in whose registration is made to fail. Line is the start of the expected pattern; the
// test adds the error message and the end of the line.
struct RefusalCase {
  const char* Name;
  BuiltIn Refused;
  const char* Line;
};

// Rows print as their names in test listings.
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.Name;
}

const RefusalCase kRefusals[] = {{"Cga", BuiltIn::CgaDriver, "^CGA: "},
                                 {"EgaVga", BuiltIn::EgaVgaDriver, "^EGA/VGA: "},
                                 {"Herc", BuiltIn::HercDriver, "^Herc: "},
                                 {"Triplex", BuiltIn::TriplexFont, "^Triplex: "}};

class RegisterKitTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RegisterKitTest, RefusalNamesItAndEndsWithOne) {
  const BuiltIn which = GetParam().Refused;
  auto g = std::make_unique<GraphState>();
  // Refused is indexed by the BuiltIn value, so only this one registration fails in g.
  g->Faults.Refused[static_cast<int>(which)] = true;
  // The code the refused registration gives, as a fresh state reports it.
  auto probe = std::make_unique<GraphState>();
  // A second state gets the same fault, so asking for the code leaves g untouched for RegisterKit.
  probe->Faults.Refused[static_cast<int>(which)] = true;
  // The font and the drivers are registered by different functions.
  const int code = which == BuiltIn::TriplexFont ? RegisterBGIfont(*probe, which)
                                                 : RegisterBGIdriver(*probe, which);
  // Negative results are errors. Without one there would be no message to expect.
  ASSERT_LT(code, 0);
  const std::string line = std::string(GetParam().Line) + GraphErrorMsg(code) + "\n$";
  EXPECT_EXIT(
      {
        ConsoleToStderr();
        RegisterKit(*g);
      },
      testing::ExitedWithCode(1), line);
}

INSTANTIATE_TEST_SUITE_P(Registration, RegisterKitTest, testing::ValuesIn(kRefusals), RowName);

TEST(RegisterKit, AllFourRegistered) {
  auto g = std::make_unique<GraphState>();
  RegisterKit(*g);
  for (bool r : g->Registered) EXPECT_TRUE(r);
}

class EnterGraphicsTest : public testing::Test {
 protected:
  // Chooses the headless CGA but registers nothing. What a test registers before EnterGraphics
  // decides whether graphics start, start without the font, or fail.
  void SetUp() override {
    run = std::make_unique<::Run>();
    ASSERT_TRUE(SelectVideo(run->graph, FindVideoBackend("headless"), "cga"));
  }
  std::unique_ptr<::Run> run;
};

TEST_F(EnterGraphicsTest, TakesTheModesAspectRatio) {
  RegisterKit(run->graph);
  testing::internal::CaptureStdout();
  EnterGraphics(*run);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(run->GraphicsActive);
  // The ratio 4167:10000 belongs to the CGA mode chosen in SetUp; EnterGraphics must copy it into
  // the frame.
  EXPECT_EQ(run->frame.AspectX, 4167);
  EXPECT_EQ(run->frame.AspectY, 10000);
  EXPECT_EQ(run->graph.Font, TriplexFont);
  CloseGraph(run->graph);
}

TEST_F(EnterGraphicsTest, FontThatCannotBeSelectedIsReportedAndTheRunGoesOn) {
  // The three drivers are registered and the Triplex font is not, so graphics mode starts and only
  // the font selection fails. The error is written, yet GraphicsActive must still be true.
  for (BuiltIn d : {BuiltIn::CgaDriver, BuiltIn::EgaVgaDriver, BuiltIn::HercDriver}) {
    ASSERT_GE(RegisterBGIdriver(run->graph, d), 0);
  }
  testing::internal::CaptureStdout();
  EnterGraphics(*run);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            std::string("Error loading font ") + GraphErrorMsg(GrFontNotFound) + "\n");
  EXPECT_TRUE(run->GraphicsActive);
  CloseGraph(run->graph);
}

TEST_F(EnterGraphicsTest, InitGraphFailureEndsWithOne) {
  // Nothing registered: the adapter's driver cannot be loaded.
  EXPECT_EXIT(
      {
        ConsoleToStderr();
        EnterGraphics(*run);
      },
      testing::ExitedWithCode(1), "^Error loading graphics driver: .+\n$");
  EXPECT_FALSE(run->GraphicsActive);
}

// Free memory and the injected faults are kept outside the fixture, so TearDown puts both back
// whatever a test did. Otherwise a small size or a refusal would carry over into the next test.
class Memory : public testing::Test {
 protected:
  void TearDown() override {
    Faults().RefuseAllocAfter = -1;
    SetFreeMemory(600000);
  }
  Reader r;
};

TEST_F(Memory, FullBlockWhenFree) {
  SetFreeMemory(600000);
  testing::internal::CaptureStdout();
  ObtainBuffer(r);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(r.BufferSize, 40000);
  ASSERT_NE(r.FileBuffer, nullptr);
  // The first and last bytes are read to show that the block is zeroed and usable over its full
  // 40000 bytes.
  EXPECT_EQ(r.FileBuffer[0], 0);
  EXPECT_EQ(r.FileBuffer[39999], 0);
}

TEST_F(Memory, TightMemoryTakesLargestBlock) {
  SetFreeMemory(30000);
  testing::internal::CaptureStdout();
  ObtainBuffer(r);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "(Running under tight memory model)\n");
  // The size is a whole number of 16-byte units: 30000 / 16 is 1875, and 1875 * 16 is 30000 again,
  // so nothing is lost here.
  EXPECT_EQ(r.BufferSize, 30000 / 16 * 16);
  EXPECT_EQ(r.FileBuffer[r.BufferSize - 1], 0);
}

TEST_F(Memory, NoMemoryEndsWithOne) {
  SetFreeMemory(0);
  EXPECT_EXIT(
      {
        ConsoleToStderr();
        ObtainBuffer(r);
      },
      testing::ExitedWithCode(1), "^Insufficient memory.\n$");
}

TEST_F(Memory, SecondRequestRefusedEndsWithOne) {
  SetFreeMemory(30000);
  // The free memory is the same 30000 bytes with which TightMemoryTakesLargestBlock succeeds, so
  // the different ending comes from this refusal alone.
  Faults().RefuseAllocAfter = 0;
  EXPECT_EXIT(
      {
        ConsoleToStderr();
        ObtainBuffer(r);
      },
      testing::ExitedWithCode(1), "^Memory corrupted \\(sorry\\)\n$");
}

// PreviousHook takes no argument, so it reports through this variable.
bool previousRan = false;
void PreviousHook() {
  previousRan = true;
}

TEST(ExitHook, LeavesGraphicsThenRunsPreviousHook) {
  // ExitHook takes no argument and works on the global TheRun, so the test has to prepare that
  // object instead of a local one.
  InitHeadlessGraph(TheRun.graph, Adapter::Vga);
  TheRun.GraphicsActive = true;
  TheRun.PreviousHook = PreviousHook;
  previousRan = false;
  ExitHook();
  EXPECT_FALSE(TheRun.graph.Active);
  EXPECT_TRUE(previousRan);
  // A second end with graphics already left changes nothing.
  ExitHook();
  EXPECT_FALSE(TheRun.graph.Active);
  // TheRun outlives the test. Both fields are reset so that a later ExitHook neither sees graphics
  // as active nor calls PreviousHook again.
  TheRun.GraphicsActive = false;
  TheRun.PreviousHook = nullptr;
}

}  // namespace
