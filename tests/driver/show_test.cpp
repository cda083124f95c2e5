// The viewing loop, the timed wait and the marked list, in-process on the headless VGA
// device over a temporary tree, with an injected clock and key source.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include <memory>

#include "driver/run.h"
#include "platform/dos/keyboard.h"
#include "tests/driver/tree.h"
#include "tests/support/rowname.h"
#include "tests/support/wpgwriter.h"

namespace {

// The fake clock: a fixed sequence (its last value repeats), or start + n * step.
int clockCalls = 0;
std::vector<int32_t> clockSeq;
int32_t clockStart = 0, clockStep = 0;

int32_t FakeClock() {
  const int n = clockCalls++;
  if (!clockSeq.empty()) return clockSeq[std::min<size_t>(n, clockSeq.size() - 1)];
  return static_cast<int32_t>((clockStart + int64_t{n} * clockStep) % 86400);
}

// The fake key source: one key, at the poll keyPoll (1 is the first).
int sourcePolls = 0, keyPoll = 0;
uint8_t keyCode = 0;

bool FakeSource(uint8_t& code) {
  if (++sourcePolls != keyPoll) return false;
  code = keyCode;
  return true;
}

void KeyAtPoll(int poll, uint8_t code) {
  UseTestKeys(FakeSource);
  sourcePolls = 0;
  keyPoll = poll;
  keyCode = code;
}

// A key script of single characters, typed one at each wait.
void Script(const std::string& keys) {
  std::vector<KeyToken> tokens;
  for (char c : keys) {
    KeyToken t;
    t.Codes[0] = static_cast<uint8_t>(c);
    t.Count = 1;
    tokens.push_back(t);
  }
  SetKeyScript(true, tokens);
}

Bytes Picture() {
  return WpgWriter(1000, 800).End().Data();
}

class Show : public testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<::Run>();
    InitHeadlessGraph(run->graph, Adapter::Vga);
    run->GraphicsActive = true;
    buffer.assign(FullBufferSize, 0);
    run->reader.FileBuffer = buffer.data();
    run->reader.BufferSize = FullBufferSize;
    run->options.AdvanceSeconds = -1;  // every wait ends at its first poll
    clockCalls = 0;
    clockSeq = {100};
    Keys().Clock = FakeClock;
    UseTestKeys(nullptr);
    SetKeyScript(true, {});
  }
  void TearDown() override {
    Keys().Clock = nullptr;
    UseTestKeys(nullptr);
    Keys().Input = 0;
    SetKeyScript(false, {});
  }
  // Maps the tree and selects spec for the show.
  void Select(const std::string& spec) {
    tree.MapAsC();
    std::string message;
    ASSERT_TRUE(SelectFiles(spec, "", run->options, run->search, message)) << message;
  }
  // With AdvanceSeconds -1 every wait reads the clock exactly twice.
  int Waits() const { return clockCalls / 2; }
  std::string Title() const { return run->graph.screen.Title; }

  TempTree tree;
  std::unique_ptr<::Run> run;
  std::vector<uint8_t> buffer;
};

struct WaitCase {
  const char* Name;
  int32_t Advance;
  std::vector<int32_t> Seq;  // empty: Start + n * Step
  int32_t Start, Step;
  int Calls;  // clock readings until the wait ends: the start and one per poll
};

// Rows print as their names in test listings.
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.Name;
}

const WaitCase kWaitCases[] = {
    {"ZeroEndsAtNextSecond", 0, {100, 100, 100, 101}, 0, 0, 4},
    {"NegativeEndsAtOnce", -5, {100}, 0, 0, 2},
    {"FiveNeedsSixSeconds", 5, {}, 500, 1, 7},
    {"AcrossMidnight", 10, {}, 86395, 1, 12},
    {"JustBelowADay", 86398, {1, 0}, 0, 0, 2},
};

class TimedWaitTest : public Show, public testing::WithParamInterface<WaitCase> {};

TEST_P(TimedWaitTest, EndsWhenMoreThanAdvanceSecondsPassed) {
  const WaitCase& c = GetParam();
  run->options.AdvanceSeconds = c.Advance;
  clockSeq = c.Seq;
  clockStart = c.Start;
  clockStep = c.Step;
  TimedWait(*run);
  EXPECT_EQ(clockCalls, c.Calls);
  EXPECT_FALSE(KeyWaiting());
}

INSTANTIATE_TEST_SUITE_P(Waits, TimedWaitTest, testing::ValuesIn(kWaitCases), RowName);

TEST_F(Show, DayLongWaitsEndOnlyByKey) {
  for (int32_t advance : {86399, 200000}) {
    run->options.AdvanceSeconds = advance;
    // The clock reads one second before the start: 86399 seconds elapsed, the most there is.
    clockCalls = 0;
    clockSeq = {1, 0};
    KeyAtPoll(12, 'k');
    TimedWait(*run);
    EXPECT_EQ(sourcePolls, 12) << advance;
    EXPECT_TRUE(KeyWaiting()) << "the key stays waiting";
    EXPECT_EQ(GetKey(), 'k');
  }
}

TEST_F(Show, EndlessWaitWithoutKeysEndsTheProgram) {
  run->options.AdvanceSeconds = 200000;
  EXPECT_EXIT(TimedWait(*run), testing::ExitedWithCode(124), "No more keys.");
}

TEST_F(Show, SnapshotAtEveryWait) {
  tree.Dir("snap");
  run->Snapshots = tree.Host("snap");
  TimedWait(*run);
  TimedWait(*run);
  EXPECT_TRUE(tree.Exists("snap/0001.png"));
  EXPECT_TRUE(tree.Exists("snap/0002.png"));
  EXPECT_FALSE(tree.Exists("snap/0003.png"));
  run->Snapshots = tree.Host("no/such/folder");
  EXPECT_EXIT(TimedWait(*run), testing::ExitedWithCode(101), "I/O error 101");
}

TEST_F(Show, FlushKeysTakesEveryWaitingKey) {
  Script("ab");
  TypeScriptedKey();
  TypeScriptedKey();
  ASSERT_TRUE(KeyWaiting());
  FlushKeys();
  EXPECT_FALSE(KeyWaiting());
}

struct HeaderCase {
  const char* Name;
  size_t Size;  // bytes of the header kept
  int Offset;   // a byte changed, or -1
  uint8_t Value;
  bool Wpg;
};

// Rows print as their names in test listings.
void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.Name;
}

const HeaderCase kHeaderCases[] = {
    {"Exact", 16, -1, 0, true},
    {"FifteenBytes", 15, -1, 0, false},
    {"MinorVersion1", 16, 11, 1, false},
    {"MajorVersion2", 16, 10, 2, false},
    {"Encrypted", 16, 12, 1, false},
    {"Reserved", 16, 15, 1, false},
    {"OtherFileType", 16, 9, 0x15, false},
    {"Signature", 16, 0, 0xFE, false},
};

class HeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, ComparesSixteenBytes) {
  const HeaderCase& c = GetParam();
  std::vector<uint8_t> block(64, 0);
  std::copy(WpgFileHeader, WpgFileHeader + 16, block.begin());
  if (c.Offset >= 0) block[c.Offset] = c.Value;
  Reader r;
  r.FileBuffer = block.data();
  r.BufferSize = 64;
  r.BytesInBuffer = static_cast<uint16_t>(c.Size);
  EXPECT_EQ(HasWpgHeader(r), c.Wpg);
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderTest, testing::ValuesIn(kHeaderCases), RowName);

// The screen as each wait finds it: the clock's first reading of a wait copies it.
const Screen* watchedScreen = nullptr;
std::vector<std::vector<uint8_t>> screensAtWaits;

int32_t ScreenCopyingClock() {
  if (clockCalls++ % 2 == 0) {
    const Screen& s = *watchedScreen;
    screensAtWaits.emplace_back(s.Pixels, s.Pixels + s.Width * s.Height);
  }
  return 100;
}

// A VGA screen after GraphDefaults and ClearDevice with text at the top left, and over at
// (0, 0) after it.
std::vector<uint8_t> TextScreen(const std::string& text, const std::string& over = "") {
  auto g = std::make_unique<GraphState>();
  InitHeadlessGraph(*g, Adapter::Vga);
  GraphDefaults(*g);
  ClearDevice(*g);
  OutText(*g, text.c_str(), static_cast<int>(text.size()));
  if (!over.empty()) OutTextXY(*g, 0, 0, over.c_str(), static_cast<int>(over.size()));
  const Screen& s = g->screen;
  return {s.Pixels, s.Pixels + s.Width * s.Height};
}

std::vector<uint8_t> TopRows(const std::vector<uint8_t>& pixels, int rows) {
  return {pixels.begin(), pixels.begin() + 640 * rows};
}

TEST_F(Show, TextsAtTheTopLeftOfTheScreen) {
  tree.File("A.WPG", Picture());
  tree.File("B.WPG", {1, 2, 3});
  tree.File("C.WPG", WpgWriter::HeaderOnly().Record(14, Bytes(7, 0)).End().Data());
  Select("C:\\*.WPG");
  watchedScreen = &run->graph.screen;
  screensAtWaits.clear();
  Keys().Clock = ScreenCopyingClock;
  Script("xxx");
  RunShow(*run);
  ASSERT_EQ(screensAtWaits.size(), 3u);
  // The caption's row of characters; the picture lies below the 10-pixel margin.
  EXPECT_TRUE(TopRows(screensAtWaits[0], 8) ==
              TopRows(TextScreen("File: C:\\A.WPG Press a key for next, ESC to exit."), 8));
  EXPECT_TRUE(screensAtWaits[1] == TextScreen("B.WPG is not a WPG file, press any key."));
  EXPECT_TRUE(screensAtWaits[2] == TextScreen("C.WPG is an invalid format"));

  // Without warnings the message has no wait and "Please wait." is drawn over it.
  run->options.ShowWarnings = false;
  run->LastKey = 0;
  Select("C:\\C.WPG");
  RunShow(*run);
  EXPECT_EQ(screensAtWaits.size(), 3u);
  const Screen& s = run->graph.screen;
  EXPECT_TRUE(std::vector<uint8_t>(s.Pixels, s.Pixels + s.Width * s.Height) ==
              TextScreen("C.WPG is an invalid format", "Please wait."));
}

TEST_F(Show, VThreeTimesDrawsFourTimes) {
  tree.File("A.WPG", Picture());
  Select("C:\\A.WPG");
  Script("VvVx");
  RunShow(*run);
  EXPECT_EQ(Waits(), 4);
  EXPECT_EQ(run->LastKey, 'x');
  EXPECT_FALSE(run->AnyMarked);
}

TEST_F(Show, MarkOnTwoFilesWritesFullNames) {
  for (const char* f : {"PICS/A.WPG", "PICS/B.WPG", "PICS/C.WPG"}) tree.File(f, Picture());
  Select("C:\\PICS\\*.WPG");
  Script("Mxm");
  RunShow(*run);
  EXPECT_EQ(Waits(), 3);
  EXPECT_TRUE(run->AnyMarked);
  EXPECT_EQ(tree.Read("MARKED$$.$$$"), "C:\\PICS\\A.WPG\r\nC:\\PICS\\C.WPG\r\n");
}

TEST_F(Show, InvalidFormatWaitsOnlyWithWarnings) {
  tree.File("A.WPG", WpgWriter::HeaderOnly().Record(14, Bytes(7, 0)).End().Data());
  tree.File("B.WPG", Picture());
  Select("C:\\*.WPG");
  Script("Cx");
  RunShow(*run);
  // C at the message redraws: two waits for A, and B's wait finds the script used up.
  EXPECT_EQ(Waits(), 3);

  run->options.ShowWarnings = false;
  run->LastKey = 0;
  clockCalls = 0;
  Select("C:\\A.WPG");
  Script("M");
  RunShow(*run);
  EXPECT_EQ(Waits(), 0);
  EXPECT_FALSE(run->AnyMarked);
}

TEST_F(Show, MarkAtInvalidFormatMessage) {
  tree.File("A.WPG", WpgWriter::HeaderOnly().Record(14, Bytes(7, 0)).End().Data());
  Select("C:\\A.WPG");
  Script("M");
  RunShow(*run);
  EXPECT_EQ(tree.Read("MARKED$$.$$$"), "C:\\A.WPG\r\n");
}

TEST_F(Show, EscAtNotWpgMessageEndsTheShow) {
  tree.File("A.WPG", Bytes(WpgFileHeader, WpgFileHeader + 15));
  tree.File("B.WPG", Picture());
  Select("C:\\*.WPG");
  Script("\x1b");
  RunShow(*run);
  EXPECT_EQ(Waits(), 1);
  EXPECT_NE(Title().find("C:\\A.WPG"), std::string::npos) << Title();
  EXPECT_EQ(run->LastKey, EscKey);
}

TEST_F(Show, OtherKeysAtNotWpgMessageGoOn) {
  tree.File("A.WPG", Bytes(WpgFileHeader, WpgFileHeader + 15));
  tree.File("B.WPG", Picture());
  Select("C:\\*.WPG");
  Script("Mx");
  RunShow(*run);
  EXPECT_EQ(Waits(), 2);
  EXPECT_NE(Title().find("C:\\B.WPG"), std::string::npos) << Title();
  EXPECT_FALSE(run->AnyMarked);
}

// A key typed between files (taken at the first poll of a turn) is reset by a drawing pass,
// so it counts only for a file that is not drawn.
TEST_F(Show, KeyBetweenFilesCountsOnlyForFileNotDrawn) {
  struct Row {
    const char* Name;
    bool FirstIsWpg;
    bool Warnings;
    const char* LastOpened;
  };
  const Row rows[] = {{"Drawn", true, true, "C:\\B.WPG"},
                      {"NotWpgWithWarnings", false, true, "C:\\A.WPG"},
                      {"NotWpgSilent", false, false, "C:\\A.WPG"}};
  for (const Row& r : rows) {
    TempTree t;
    t.File("A.WPG", r.FirstIsWpg ? Picture() : Bytes{1, 2, 3});
    t.File("B.WPG", Picture());
    t.MapAsC();
    run->options.ShowWarnings = r.Warnings;
    run->LastKey = 0;
    run->graph.screen.Title[0] = 0;
    std::string message;
    ASSERT_TRUE(SelectFiles("C:\\*.WPG", "", run->options, run->search, message));
    KeyAtPoll(1, EscKey);
    RunShow(*run);
    EXPECT_NE(Title().find(r.LastOpened), std::string::npos) << r.Name << ": " << Title();
  }
}

TEST_F(Show, KeyDuringDrawingStopsAfterCurrentRecord) {
  // Records of an unrouted type, skipped by length; the key comes at the poll after the third.
  WpgWriter w(1000, 800);
  for (int i = 0; i < 10; ++i) w.Record(3, Bytes(4, 0));
  const size_t afterThird = WpgWriter(1000, 800).Size() + 3 * 6;
  tree.File("A.WPG", w.End().Data());
  Select("C:\\A.WPG");
  KeyAtPoll(1 + 3, 'q');  // poll 1 is the check between files
  RunShow(*run);
  EXPECT_EQ(run->LastKey, 'q');
  EXPECT_EQ(run->reader.ReadPos, afterThird);
  EXPECT_EQ(Waits(), 1);
}

TEST_F(Show, WalkGoesOnInNextDirectoryWithMatch) {
  for (const char* f : {"R/A.WPG", "R/E/NOTE.TXT", "R/S/B.WPG", "R/S/T/C.WPG", "Q/D.WPG"}) {
    tree.File(f, Picture());
  }
  run->options.RecurseSubdirs = true;
  Select("C:\\R");
  Script("MMMM");
  RunShow(*run);
  EXPECT_EQ(tree.Read("MARKED$$.$$$"), "C:\\R\\A.WPG\r\nC:\\R\\S\\B.WPG\r\nC:\\R\\S\\T\\C.WPG\r\n");
}

TEST_F(Show, FileThatCannotBeOpenedIsPassedOver) {
  tree.File("A.WPG", Picture());
  tree.File("B.WPG", Picture());
  Select("C:\\*.WPG");
  std::filesystem::remove(tree.Host("A.WPG"));  // gone between the search and its turn
  Script("M");
  RunShow(*run);
  EXPECT_EQ(Waits(), 1);
  EXPECT_EQ(tree.Read("MARKED$$.$$$"), "C:\\B.WPG\r\n");
}

// The marked list: MarkFile as the show leaves it, the answer key from the script and the
// typed line from a pipe.
class MarkedList : public Show {
 protected:
  void Mark(int n) {
    tree.MapAsC();
    run->search.CurrentDir = "C:\\PICS";
    for (int i = 0; i < n; ++i) {
      AppendMark(*run, std::string(1, static_cast<char>('A' + i)) + ".WPG");
    }
  }
  void Typed(const std::string& line) {
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    close(fds[1]);
    Keys().Input = fds[0];
  }
  std::string List() {
    testing::internal::CaptureStdout();
    ShowMarkedList(*run);
    return testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    if (fds[0] >= 0) close(fds[0]);
    Show::TearDown();
  }
  int fds[2] = {-1, -1};
};

const char* const kListed =
    "You have marked the following files: \n"
    "C:\\PICS\\A.WPG\nC:\\PICS\\B.WPG\n"
    "Do you wish to print this list? Yes (No)\b\b\b\b\b\b\b\b\n";
const char* const kFileQuestion = "Enter file or device (files will be overwritten) [enter=PRN]: ";

TEST_F(MarkedList, NothingMarkedWritesNothing) {
  tree.MapAsC();
  for (bool warnings : {true, false}) {
    run->options.ShowWarnings = warnings;
    EXPECT_EQ(List(), "");
  }
}

TEST_F(MarkedList, AnswerNErasesMarkFile) {
  Mark(2);
  Script("n");
  EXPECT_EQ(List(), kListed);
  EXPECT_EQ(run->LastKey, 'N');
  EXPECT_FALSE(tree.Exists("MARKED$$.$$$"));
}

TEST_F(MarkedList, OtherKeysAskForTheOutput) {
  for (const char* key : {"\x1b", "\r", "y"}) {
    Mark(2);
    Script(key);
    Typed("list.txt\n");
    EXPECT_EQ(List(), std::string(kListed) + kFileQuestion) << int{key[0]};
    EXPECT_EQ(tree.Read("LIST.TXT"), "C:\\PICS\\A.WPG\r\nC:\\PICS\\B.WPG\r\n\f");
    EXPECT_FALSE(tree.Exists("MARKED$$.$$$"));
    std::filesystem::remove(tree.Host("LIST.TXT"));
    close(fds[0]);
    fds[0] = -1;
    run->AnyMarked = false;
  }
}

TEST_F(MarkedList, WithoutWarningsMarkFileStays) {
  run->options.ShowWarnings = false;
  Mark(3);
  EXPECT_EQ(List(), "");
  EXPECT_EQ(tree.Read("MARKED$$.$$$"), "C:\\PICS\\A.WPG\r\nC:\\PICS\\B.WPG\r\nC:\\PICS\\C.WPG\r\n");
}

}  // namespace
