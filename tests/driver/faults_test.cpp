// Faults injected in-process into the run's own state: a read that fails in the middle of a
// drawing pass, MarkFile that cannot be created, and signals at a wait and between records.
// Each ends the program, so each runs in a death test; the probe hook installed below
// ExitHook tells whether graphics mode was left before the report.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "driver/run.h"
#include "platform/dos/exit.h"
#include "platform/dos/faults.h"
#include "platform/dos/files.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/start.h"
#include "tests/driver/tree.h"
#include "tests/support/wpgwriter.h"

namespace {

void Probe() {
  std::fputs(TheRun.graph.Active ? "graphics on\n" : "graphics left\n", stderr);
}

// TheRun in graphics mode on the headless VGA device, with ExitHook installed above the
// probe, a FileBuffer of bufferSize bytes and every wait ending at its first poll.
void StartRun(uint16_t bufferSize) {
  InitDos();
  InitHeadlessGraph(TheRun.graph, Adapter::Vga);
  TheRun.GraphicsActive = true;
  InstallExitHook(Probe);
  TheRun.PreviousHook = InstallExitHook(ExitHook);
  static std::vector<uint8_t> buffer;
  buffer.resize(bufferSize);
  UseBuffer(TheRun, buffer.data(), bufferSize);
  TheRun.options.AdvanceSeconds = -1;
}

// A picture of many short records, so a small FileBuffer is refilled while it is drawn.
Bytes LongPicture() {
  WpgWriter w(1000, 800);
  for (int i = 0; i < 50; ++i) w.Record(5, Points({{0, 0}, {static_cast<uint16_t>(20 * i), 800}}));
  return w.End().Data();
}

// One drawing pass of bytes over TheRun, the file's block reads failing after the first
// failAfter ones (-1: never).
void DrawOverRun(const Bytes& bytes, int failAfter) {
  static ByteFile file;
  OpenMemoryFile(bytes.data(), bytes.size(), file);
  StartFile(TheRun, file);
  Faults().FailReadAfter = failAfter;
  DrawPass(TheRun, TheRun.graph, PassOptions{.KeyWaiting = KeyWaiting});
}

TEST(Faults, ReadFailingWhileDrawingIsADiskReadError) {
  const Bytes bytes = LongPicture();
  ASSERT_GT(bytes.size(), 3u * 64);
  // The same pass with reads that never fail ends normally.
  EXPECT_EXIT(
      {
        StartRun(64);
        DrawOverRun(bytes, -1);
        Halt(0);
      },
      testing::ExitedWithCode(0), "^graphics left\n$");
  // The open and the first block succeed; the refill two blocks on fails.
  EXPECT_EXIT(
      {
        StartRun(64);
        DrawOverRun(bytes, 1);
        std::exit(3);
      },
      testing::ExitedWithCode(100), "^graphics left\nI/O error 100: Disk read error\n$");
}

TEST(Faults, MarkFileInAReadOnlyDirectory) {
  TempTree tree;
  tree.Dir("RO");
  chmod(tree.Root().c_str(), 0755);
  chmod(tree.Host("RO").c_str(), 0555);
  EXPECT_EXIT(
      {
        StartRun(64);
        tree.MapAsC("RO");
        // Root ignores file modes: the child gives them up.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                               setresuid(65534, 65534, 65534) != 0)) {
          std::exit(4);
        }
        TheRun.search.CurrentDir = "C:";
        AppendMark(TheRun, "A.WPG");
        std::exit(3);
      },
      testing::ExitedWithCode(5), "^graphics left\nI/O error 5: File access denied\n$");
  EXPECT_FALSE(tree.Exists("RO/MARKED$$.$$$"));
}

TEST(Faults, SignalsEndAtTheNextWaitOrPoll) {
  // SIGTERM at a wait of the show.
  EXPECT_EXIT(
      {
        StartRun(64);
        raise(SIGTERM);
        TimedWait(TheRun);
        std::exit(3);
      },
      testing::ExitedWithCode(143), "^graphics left\n$");
  // SIGINT while a picture is drawn: the poll after the first record ends it.
  EXPECT_EXIT(
      {
        StartRun(64);
        raise(SIGINT);
        DrawOverRun(LongPicture(), -1);
        std::exit(3);
      },
      testing::ExitedWithCode(130), "^graphics left\n$");
}

}  // namespace
