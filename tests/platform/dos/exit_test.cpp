// The exit chain, the I/O error report and memory blocks.
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <gtest/gtest.h>

#include "platform/dos/drives.h"
#include "platform/dos/exit.h"
#include "platform/dos/faults.h"
#include "platform/dos/memory.h"
#include "tests/support/rowname.h"

namespace {

struct IoCase {
  const char* Name;
  int Code;
  const char* Text;
};

const IoCase kIoCases[] = {
    {"FileNotFound", 2, "File not found"},      {"PathNotFound", 3, "Path not found"},
    {"TooManyFiles", 4, "Too many open files"}, {"AccessDenied", 5, "File access denied"},
    {"BadHandle", 6, "Invalid file handle"},    {"ReadError", 100, "Disk read error"},
    {"WriteError", 101, "Disk write error"},    {"NotReady", 152, "Drive not ready"},
    {"WriteFault", 160, "Device write fault"},
};

class IoErrors : public testing::TestWithParam<IoCase> {};

ExitProc PreviousHook = nullptr;
void MarkingHook() {
  std::fputs("hook ran\n", stderr);
  PreviousHook();
}

TEST_P(IoErrors, ReportAfterTheHookAndExitWithTheCode) {
  const IoCase& c = GetParam();
  std::string want =
      std::string("^hook ran\nI/O error ") + std::to_string(c.Code) + ": " + c.Text + "\n$";
  EXPECT_EXIT(
      {
        PreviousHook = InstallExitHook(MarkingHook);
        IoError(c.Code);
      },
      testing::ExitedWithCode(c.Code), want);
}

INSTANTIATE_TEST_SUITE_P(Table, IoErrors, testing::ValuesIn(kIoCases), RowName);

TEST(IoCodes, FromErrno) {
  EXPECT_EQ(IoCode(ENOENT, false), 2);
  EXPECT_EQ(IoCode(ENOTDIR, true), 3);
  EXPECT_EQ(IoCode(EMFILE, false), 4);
  EXPECT_EQ(IoCode(ENFILE, true), 4);
  EXPECT_EQ(IoCode(EACCES, true), 5);
  EXPECT_EQ(IoCode(EPERM, false), 5);
  EXPECT_EQ(IoCode(EROFS, true), 5);
  EXPECT_EQ(IoCode(EBADF, false), 6);
  EXPECT_EQ(IoCode(EIO, false), 100);
  EXPECT_EQ(IoCode(ENOSPC, true), 101);
  EXPECT_EQ(IoCode(EFBIG, true), 101);
  EXPECT_EQ(IoCode(EIO, true), 101);
}

ExitProc FirstPrevious = nullptr;
ExitProc SecondPrevious = nullptr;
void FirstHook() {
  std::fputs("first\n", stderr);
  FirstPrevious();
}
void SecondHook() {
  std::fputs("second\n", stderr);
  SecondPrevious();
}
// A hook that fails while the program ends: the end goes on instead of looping.
void FailingHook() {
  std::fputs("failing\n", stderr);
  IoError(101);
}

TEST(ExitChain, HooksRunNewestFirstAtHalt) {
  EXPECT_EXIT(
      {
        FirstPrevious = InstallExitHook(FirstHook);
        SecondPrevious = InstallExitHook(SecondHook);
        Halt(7);
      },
      testing::ExitedWithCode(7), "^second\nfirst\n$");
}

TEST(ExitChain, AnErrorInsideTheHookEndsOnce) {
  EXPECT_EXIT(
      {
        InstallExitHook(FailingHook);
        IoError(2);
      },
      testing::ExitedWithCode(101), "^failing\nI/O error 101: Disk write error\n$");
}

TEST(Cut, KeepsAtMostMax) {
  EXPECT_EQ(Cut("abcdef", 3), "abc");
  EXPECT_EQ(Cut("abc", 3), "abc");
  EXPECT_EQ(Cut("", 12), "");
}

struct AllocCase {
  const char* Name;
  uint32_t Memory;
  uint16_t Request;
  bool Granted;
  uint16_t Value;  // the largest free block on refusal
};

const AllocCase kAllocCases[] = {
    {"Default", 600000, 40000, true, 0},
    {"TightMemory", 30000, 40000, false, 30000},
    {"TightMemoryGranted", 30000, 30000, true, 0},
    {"RoundedToParagraphs", 30007, 40000, false, 30000},
    {"RequestCutToParagraphs", 30000, 30015, true, 0},
    {"BelowThirtyTwoIsNone", 31, 16, false, 0},
    {"ThirtyTwoIsABlock", 32, 40000, false, 32},
    {"NoMemory", 0, 40000, false, 0},
};

class Blocks : public testing::TestWithParam<AllocCase> {};

TEST_P(Blocks, GrantOrTellTheLargestFree) {
  const AllocCase& c = GetParam();
  SetFreeMemory(c.Memory);
  Faults().RefuseAllocAfter = -1;
  uint8_t* block = nullptr;
  uint16_t value = 1;
  ASSERT_EQ(AllocBlock(c.Request, block, value), c.Granted);
  if (c.Granted) {
    ASSERT_NE(block, nullptr);
    block[c.Request / 16 * 16 - 1] = 1;  // the whole block is ours
  } else {
    EXPECT_EQ(value, c.Value);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Blocks, testing::ValuesIn(kAllocCases), RowName);

TEST(BlocksUsed, AreNoLongerFree) {
  SetFreeMemory(50000);
  Faults().RefuseAllocAfter = -1;
  uint8_t* block = nullptr;
  uint16_t value = 0;
  ASSERT_TRUE(AllocBlock(40000, block, value));
  EXPECT_FALSE(AllocBlock(40000, block, value));
  EXPECT_EQ(value, 10000);
}

TEST(BlocksUsed, InjectedRefusalReportsSixteenBits) {
  SetFreeMemory(600000);
  Faults().RefuseAllocAfter = 0;
  uint8_t* block = nullptr;
  uint16_t value = 0;
  EXPECT_FALSE(AllocBlock(40000, block, value));
  EXPECT_EQ(value, 600000 % 65536);
  Faults().RefuseAllocAfter = -1;
}

}  // namespace
