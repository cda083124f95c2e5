// A drawing pass allocates nothing: allocations are counted while a pass draws, and while
// the keys it looks for come from a terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include "platform/dos/exit.h"
#include "platform/dos/keyboard.h"
#include "platform/graph/outline.h"
#include "tests/support/complete.h"
#include "tests/support/counting.h"
#include "tests/support/harness.h"
#include "tests/support/samples.h"

namespace {

TEST(DrawingPass, AllocatesNothing) {
  const std::vector<DemoPicture> pictures = DemoPictures();
  for (Adapter adapter : {Adapter::Vga, Adapter::Cga, Adapter::Herc}) {
    for (const DemoPicture& p : pictures) {
      SCOPED_TRACE(p.Name);
      TestPicture t(adapter);
      t.options.LoadPalette = true;
      t.options.Caption = "File: C:\\SAMPLES\\X.WPG";
      t.Load(p.Data);
      StartCounting();
      bool drawn = t.Draw();
      t.options.Caption = {};
      drawn = t.Draw() && drawn;  // a redraw too
      const long allocations = StopCounting();
      EXPECT_TRUE(drawn);
      EXPECT_EQ(t.reader.RecordType, 16);  // the whole picture was drawn
      EXPECT_EQ(allocations, 0);
    }
  }
}

// Complete rendering too, with FreeType working within its arena: a second pass of the same
// pictures needs no more of it.
TEST(DrawingPass, CompleteAllocatesNothing) {
  std::vector<DemoPicture> pictures = DemoPictures();
  pictures.push_back({"EveryCompleteRecord", EveryCompleteRecord()});
  for (const DemoPicture& p : pictures) {
    SCOPED_TRACE(p.Name);
    CompletePicture t;
    t.picture.Load(p.Data);
    t.picture.options.Caption = "File: C:\\SAMPLES\\X.WPG";
    StartCounting();
    bool drawn = t.picture.Draw();
    long allocations = StopCounting();
    const size_t peak = OutlineArenaPeak(t.picture.graph);
    t.picture.options.Caption = {};
    StartCounting();
    drawn = t.picture.Draw() && drawn;  // a redraw too
    allocations += StopCounting();
    EXPECT_TRUE(drawn);
    EXPECT_EQ(t.picture.reader.RecordType, 16);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(OutlineArenaPeak(t.picture.graph), peak);
  }
}

// A pass looks for a key after each record: a look at a terminal takes a whole read of keys
// and escape sequences without allocating.
TEST(DrawingPass, TerminalKeysAllocateNothing) {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pty";
  Keys() = Keyboard{};
  EXPECT_EXIT(
      {
        Keys().Input = slave;
        SetKeyScript(false, {});
        if (KeyWaiting()) std::exit(8);  // the first look puts the terminal in raw mode
        const std::string typed = std::string(250, 'a') + "\x1b[B";
        if (write(master, typed.data(), typed.size()) < 0) std::exit(9);
        usleep(20000);
        StartCounting();
        bool ok = KeyWaiting();
        const long allocations = StopCounting();
        for (int i = 0; i < 250 && ok; ++i) ok = GetKey() == 'a';
        ok = ok && GetKey() == 0 && GetKey() == 80 && !KeyWaiting();
        Halt(ok && allocations == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  close(master);
  close(slave);
}

TEST(DrawingPass, CountingSeesAllocations) {
  // Called by name, so that no allocation can be left out by the compiler.
  StartCounting();
  void* one = ::operator new(16);
  void* many = ::operator new[](64);
  const long allocations = StopCounting();
  ::operator delete(one);
  ::operator delete[](many);
  EXPECT_EQ(allocations, 2);
}

}  // namespace
