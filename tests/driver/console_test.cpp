// Where the console goes (GLIMRO_CONSOLE, the video, standard input): the routing, and
// the text phase it gives, with a window back end that is a stand-in: what is written goes
// to standard output either way and to the text screen in the window; keys come from
// standard input, and in the window from the window too, where only closing it ends them.
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/settings.h"
#include "platform/dos/console.h"
#include "platform/dos/keyboard.h"
#include "platform/video/screen.h"
#include "platform/video/text.h"
#include "tests/support/rowname.h"

namespace {

// The stand-in window: its keys typed one by one, closed when WindowClosed.
std::string WindowKeys;
bool WindowClosed = false;
int Presents = 0;

void Present(Screen&, bool) {
  ++Presents;
}
bool PollKey(Screen&, uint8_t& code) {
  if (WindowKeys.empty()) return false;
  code = static_cast<uint8_t>(WindowKeys[0]);
  WindowKeys.erase(0, 1);
  return true;
}
bool WaitEvent(Screen&, int) {
  return false;
}
bool Closed(const Screen&) {
  return WindowClosed;
}
const VideoBackend StandIn = {"window",  nullptr, nullptr, Present, PollKey,
                              WaitEvent, Closed,  nullptr, true};
const VideoBackend Headless = {"headless", nullptr, nullptr, nullptr, nullptr,
                               nullptr,    nullptr, nullptr, false};

enum class Input { Terminal, Pipe, AtEnd };

// Standard input of one kind: a pseudo-terminal, a pipe kept open, or one at its end.
struct StandardInput {
  int Read = -1, Write = -1;  // the descriptor read, and the side the test types into
  explicit StandardInput(Input kind) {
    int fds[2];
    if (kind == Input::Terminal) {
      if (openpty(&Write, &Read, nullptr, nullptr, nullptr) != 0) Read = Write = -1;
      return;
    }
    if (pipe(fds) != 0) return;
    Read = fds[0];
    Write = fds[1];
    if (kind == Input::AtEnd) {
      close(Write);
      Write = -1;
    }
  }
  ~StandardInput() {
    if (Read >= 0) close(Read);
    if (Write >= 0) close(Write);
  }
  void Type(const char* text) const { ASSERT_GT(write(Write, text, strlen(text)), 0); }
};

// What the console writes to standard output while it lives.
struct CapturedOutput {
  int Saved = dup(1);
  int Fds[2] = {-1, -1};
  CapturedOutput() {
    EXPECT_EQ(pipe(Fds), 0);
    dup2(Fds[1], 1);
  }
  std::string Take() {
    dup2(Saved, 1);
    close(Fds[1]);
    std::string got;
    char buf[256];
    for (ssize_t n; (n = read(Fds[0], buf, sizeof buf)) > 0;) got.append(buf, n);
    close(Fds[0]);
    close(Saved);
    return got;
  }
};

// The keys that come within about two seconds, at most count of them; then none more.
std::string KeysThatCome(size_t count) {
  std::string got;
  for (int i = 0; i < 200 && got.size() < count; ++i) {
    if (KeyWaiting()) {
      got += static_cast<char>(GetKey());
    } else {
      SleepStep();
    }
  }
  SleepStep();
  if (KeyWaiting()) got += '+';
  return got;
}

std::string Row(const TextScreen& t, int row) {
  std::string s(reinterpret_cast<const char*>(t.Cells[row]), TextColumns);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

struct RouteCase {
  const char* Name;
  const char* Console;
  const VideoBackend* Video;
  Input Kind;
  bool Window;  // the text phases are the window's
};

const RouteCase kRoutes[] = {
    {"TerminalWithATerminal", "terminal", &StandIn, Input::Terminal, false},
    {"TerminalWithAPipe", "terminal", &StandIn, Input::Pipe, false},
    {"TerminalAtEndOfInput", "terminal", &StandIn, Input::AtEnd, false},
    {"WindowWithATerminal", "window", &StandIn, Input::Terminal, true},
    {"WindowWithAPipe", "window", &StandIn, Input::Pipe, true},
    {"WindowAtEndOfInput", "window", &StandIn, Input::AtEnd, true},
    {"AutoWithATerminal", "auto", &StandIn, Input::Terminal, false},
    {"AutoWithAPipe", "auto", &StandIn, Input::Pipe, true},
    {"AutoAtEndOfInput", "auto", &StandIn, Input::AtEnd, true},
    {"AutoHeadlessWithAPipe", "auto", &Headless, Input::Pipe, false},
    {"AutoHeadlessAtEndOfInput", "auto", &Headless, Input::AtEnd, false},
};

class ConsoleRoutes : public testing::TestWithParam<RouteCase> {
 protected:
  void TearDown() override {
    SetConsoleWindow(nullptr, nullptr, nullptr);
    Keys() = Keyboard{};
    SetKeyScript(false, {});
  }
};

TEST_P(ConsoleRoutes, WhereTextAndKeysGo) {
  const RouteCase& c = GetParam();
  StandardInput in(c.Kind);
  if (in.Read < 0) GTEST_SKIP() << "no pseudo-terminal or pipe";
  Keys() = Keyboard{};
  Keys().Input = in.Read;
  SetKeyScript(false, {});
  const bool window = ConsoleGoesToWindow(c.Console, c.Video, isatty(in.Read));
  ASSERT_EQ(window, c.Window);

  auto text = std::make_unique<TextScreen>();
  auto view = std::make_unique<Screen>();
  TakeTextStorage(*view);
  ClearText(*text);
  WindowKeys = "w";
  WindowClosed = false;
  Presents = 0;
  if (window) SetConsoleWindow(text.get(), view.get(), &StandIn);
  CapturedOutput out;
  ConsoleWriteLine("Do you wish");
  EXPECT_EQ(out.Take(), "Do you wish\n");  // standard output gets it either way
  EXPECT_EQ(Row(*text, 0), window ? "Do you wish" : "");
  EXPECT_EQ(Presents > 0, window);

  // Keys: the window's, then what came on standard input; none from a window not used.
  if (c.Kind != Input::AtEnd) in.Type("n");
  std::string want = std::string(window ? "w" : "") + (c.Kind != Input::AtEnd ? "n" : "");
  EXPECT_EQ(KeysThatCome(want.size()), want);
  // The end of standard input ends the keys only without the window; there closing the
  // window does, and the next wait ends the program.
  EXPECT_EQ(NoMoreKeys(), c.Kind == Input::AtEnd && !window);
  if (!window) return;
  WindowClosed = true;
  WindowKeys = "\x1b";  // what a closing window types: not a key of the text phase
  EXPECT_TRUE(NoMoreKeys());
  EXPECT_EXIT(GetKey(), testing::ExitedWithCode(124), "^No more keys.\n$");
}

INSTANTIATE_TEST_SUITE_P(Table, ConsoleRoutes, testing::ValuesIn(kRoutes), RowName);

}  // namespace

// A line typed in the window passes over an extended key whole, even when its two codes
// come with two looks at the window (the first look takes 32 codes).
TEST_F(ConsoleRoutes, TypedLinePassesOverAnExtendedKeySplitBetweenLooks) {
  StandardInput in(Input::AtEnd);
  if (in.Read < 0) GTEST_SKIP() << "no pipe";
  Keys() = Keyboard{};
  Keys().Input = in.Read;
  SetKeyScript(false, {});
  auto text = std::make_unique<TextScreen>();
  auto view = std::make_unique<Screen>();
  TakeTextStorage(*view);
  WindowClosed = false;
  SetConsoleWindow(text.get(), view.get(), &StandIn);
  const std::string letters(31, 'a');
  WindowKeys = letters + std::string(1, '\0') + "H" + "X\r";  // 0 72 is Up
  CapturedOutput out;
  const std::string line = ConsoleReadLine();
  out.Take();
  EXPECT_EQ(line, letters + "X");
}
