// The keyboard: the key script typed only at waits, standard input as keys and as typed
// lines, a terminal in raw mode restored at the end, a closed window, and signals.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/console.h"
#include "platform/dos/exit.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/start.h"
#include "platform/video/screen.h"
#include "tests/platform/dos/tree.h"

namespace {

// A key script of tokens, each one code or two (0 and a scan code).
std::vector<KeyToken> Script(std::initializer_list<std::vector<uint8_t>> codes) {
  std::vector<KeyToken> tokens;
  for (const std::vector<uint8_t>& c : codes) {
    KeyToken t;
    for (uint8_t code : c) t.Codes[t.Count++] = code;
    tokens.push_back(t);
  }
  return tokens;
}

// Keys and lines from a pipe the test writes into.
class PipeInput : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds), 0);
    Keys() = Keyboard{};
    Keys().Input = fds[0];
    SetKeyScript(false, {});
  }
  void TearDown() override {
    close(fds[0]);
    if (fds[1] >= 0) close(fds[1]);
    Keys() = Keyboard{};
    UseTestKeys(nullptr);
    SetKeyWindow(nullptr, nullptr);
    SetKeyScript(false, {});
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    close(fds[1]);
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

TEST_F(PipeInput, ScriptIsTypedOnlyAtWaits) {
  SetKeyScript(true, Script({{'a'}, {0, 72}, {0}, {72}}));  // a,UP,#0,#72
  Type("z");                                                // the script replaces standard input
  EXPECT_FALSE(KeyWaiting());
  EXPECT_FALSE(NoMoreKeys());
  TypeScriptedKey();
  EXPECT_TRUE(KeyWaiting());
  TypeScriptedKey();  // a key already waits: nothing more is typed
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(GetKey(), 0);  // GetKey types the next token itself
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 72);
  EXPECT_EQ(GetKey(), 0);  // #0 and #72 are two tokens
  EXPECT_FALSE(KeyWaiting());
  TypeScriptedKey();
  EXPECT_EQ(GetKey(), 72);
  EXPECT_TRUE(NoMoreKeys());
  EXPECT_EXIT(GetKey(), testing::ExitedWithCode(124), "^No more keys.\n$");
}

TEST_F(PipeInput, TypedLinesNeverComeFromTheScript) {
  SetKeyScript(true, Script({{'x'}}));
  Type("C:\\PICS\r\n");
  EXPECT_EQ(ConsoleReadLine(), "C:\\PICS");
  TypeScriptedKey();
  EXPECT_EQ(GetKey(), 'x');
}

TEST_F(PipeInput, BytesAreKeysAsTheyAre) {
  Type("q\n\x1b[A");
  EXPECT_EQ(GetKey(), 'q');
  EXPECT_EQ(GetKey(), 10);
  EXPECT_EQ(GetKey(), 27);
  EXPECT_EQ(GetKey(), '[');
  EXPECT_EQ(GetKey(), 'A');
  EndInput();
  EXPECT_EXIT(GetKey(), testing::ExitedWithCode(124), "^No more keys.\n$");
}

TEST_F(PipeInput, LinesAreCutAndEmptyAtTheEnd) {
  Type(std::string(100, 'a') + "\nnext\nk");
  EXPECT_EQ(ConsoleReadLine(), std::string(79, 'a'));
  EXPECT_EQ(ConsoleReadLine(), "next");
  EXPECT_EQ(GetKey(), 'k');  // what follows a line stays for the keyboard
  EndInput();
  EXPECT_EQ(ConsoleReadLine(), "");
  EXPECT_EQ(ConsoleReadLine(), "");
}

TEST_F(PipeInput, KeysTakenFromInputStartTheLine) {
  Type("ab");
  EXPECT_TRUE(KeyWaiting());
  Type("c\n");
  EXPECT_EQ(ConsoleReadLine(), "abc");
}

bool Source(uint8_t& code) {
  code = 'k';
  return true;
}

TEST_F(PipeInput, TestSourceReplacesEverything) {
  UseTestKeys(Source);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_FALSE(NoMoreKeys());
}

// A window holding windowKeys presses of W, closed when WindowIsClosed.
Screen TheScreen;
bool WindowIsClosed = false;
int windowKeys = 0;
bool WindowKey(Screen&, uint8_t& code) {
  if (windowKeys == 0) return false;
  --windowKeys;
  code = 'w';
  return true;
}
bool WaitNothing(Screen&, int) {
  return false;
}
bool IsClosed(const Screen&) {
  return WindowIsClosed;
}
const VideoBackend FakeWindow = {.Name = "window",
                                 .Available = nullptr,
                                 .Open = nullptr,
                                 .Present = nullptr,
                                 .PollKey = WindowKey,
                                 .WaitEvent = WaitNothing,
                                 .Closed = IsClosed,
                                 .Close = nullptr,
                                 .BringsKeys = true};
const VideoBackend NoKeysBackend = {.Name = "screen",
                                    .Available = nullptr,
                                    .Open = nullptr,
                                    .Present = nullptr,
                                    .PollKey = WindowKey,
                                    .WaitEvent = WaitNothing,
                                    .Closed = IsClosed,
                                    .Close = nullptr,
                                    .BringsKeys = false};

TEST_F(PipeInput, WindowKeysOnlyWhileABackEndThatBringsThemIsUp) {
  WindowIsClosed = false;
  windowKeys = 1;
  Type("z");
  SetKeyWindow(&TheScreen, &NoKeysBackend);
  EXPECT_EQ(GetKey(), 'z');
  EXPECT_EQ(windowKeys, 1);  // never asked
  SetKeyWindow(&TheScreen, &FakeWindow);
  Type("y");
  EXPECT_EQ(GetKey(), 'w');
  EXPECT_FALSE(KeyWaiting());      // standard input is not read while the window is up
  SetKeyWindow(nullptr, nullptr);  // graphics mode left: standard input again
  EXPECT_EQ(GetKey(), 'y');
}

TEST_F(PipeInput, ScriptReplacesTheWindowsKeys) {
  SetKeyScript(true, Script({{'a'}}));
  SetKeyWindow(&TheScreen, &FakeWindow);
  WindowIsClosed = false;
  windowKeys = 2;
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(windowKeys, 0);  // taken from the window, and dropped
  EXPECT_FALSE(NoMoreKeys());
  EXPECT_EQ(GetKey(), 'a');
  windowKeys = 1;
  EXPECT_TRUE(NoMoreKeys());  // the script is used up; the window's keys do not count
  WindowIsClosed = true;
  EXPECT_FALSE(NoMoreKeys());  // a closed window answers the next wait
  EXPECT_EQ(GetKey(), 27);
  WindowIsClosed = false;
}

TEST_F(PipeInput, ClosedWindowGivesEscAtEveryWait) {
  SetKeyWindow(&TheScreen, &FakeWindow);
  WindowIsClosed = false;
  windowKeys = 0;
  EndInput();  // standard input is not read while a window is up
  EXPECT_FALSE(NoMoreKeys());
  WindowIsClosed = true;
  EXPECT_FALSE(KeyWaiting());  // a poll outside a wait sees nothing
  TypeScriptedKey();
  EXPECT_EQ(GetKey(), 27);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(GetKey(), 27);
  WindowIsClosed = false;
}

// A pseudo-terminal, its slave side the keyboard's input in the tests' children.
class Terminal : public testing::Test {
 protected:
  void SetUp() override {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pty";
    Keys() = Keyboard{};
  }
  void TearDown() override {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  // In a child: the first look puts the terminal in raw mode, then the bytes are typed.
  void Type(const std::string& typed) {
    Keys().Input = slave;
    SetKeyScript(false, {});
    if (KeyWaiting()) std::exit(8);
    if (write(master, typed.data(), typed.size()) < 0) std::exit(9);
    usleep(20000);
  }
  int master = -1;
  int slave = -1;
};

TEST_F(Terminal, RawWhileReadingKeysAndRestoredAtTheEnd) {
  EXPECT_EXIT(
      {
        Type("\x1b[Ax\x7f\r");
        termios raw{};
        bool ok =
            GetKey() == 0 && GetKey() == 72 && GetKey() == 'x' && GetKey() == 8 && GetKey() == 13;
        tcgetattr(slave, &raw);
        ok = ok && !(raw.c_lflag & ICANON) && !(raw.c_lflag & ECHO) && (raw.c_lflag & ISIG);
        Halt(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_TRUE(after.c_lflag & ICANON);
  EXPECT_TRUE(after.c_lflag & ECHO);
}

ExitProc Before = nullptr;
void SignalHook() {
  std::fputs("hook\n", stderr);
  Before();
}

TEST(Signals, OnlySetAFlagThatTheNextWaitEndsOn) {
  EXPECT_EXIT(
      {
        InitDos();
        Before = InstallExitHook(SignalHook);
        raise(SIGTERM);
        if (!SignalPending()) std::exit(1);
        SleepStep();
        std::exit(2);
      },
      testing::ExitedWithCode(143), "^hook\n$");
  EXPECT_EXIT(
      {
        InitDos();
        raise(SIGINT);
        KeyWaiting();
        std::exit(2);
      },
      testing::ExitedWithCode(130), "");
  EXPECT_EXIT(
      {
        InitDos();
        raise(SIGINT);
        Pause(5000);
        std::exit(2);
      },
      testing::ExitedWithCode(130), "");
}

TEST(StandardDescriptors, ClosedOnesBecomeDevNull) {
  EXPECT_EXIT(
      {
        close(0);
        close(1);
        InitDos();
        ConsoleWriteLine("goes nowhere");
        std::exit(fcntl(0, F_GETFD) != -1 && fcntl(1, F_GETFD) != -1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(Clock, FakeClockAndPause) {
  Keys().Clock = [] { return int32_t{86399}; };
  EXPECT_EQ(SecondsOfDay(), 86399);
  Keys().Clock = nullptr;
  int32_t now = SecondsOfDay();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 86400);
}

}  // namespace
