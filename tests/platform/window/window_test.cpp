// The window back end on a virtual X display of its own: entering and leaving graphics
// mode in a window, its size, title, picture and keys. Skipped when Xvfb or xdotool is
// missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/video/backends.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLIMRO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(GLIMRO_ASAN)
#include <sanitizer/lsan_interface.h>
// SDL's X and session bus libraries keep allocations they never free: what they take while
// a window is up is not counted as leaked.
void IgnoreSystemLeaks(bool on) {
  on ? __lsan_disable() : __lsan_enable();
}
#else
void IgnoreSystemLeaks(bool) {}
#endif

namespace {

std::string Output(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class WindowDisplay : public testing::Test {
 protected:
  void SetUp() override {
    if (!Exists("/usr/bin/Xvfb") || !Exists("/usr/bin/xdotool")) {
      GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    // Xvfb picks a free display itself and writes its number to the pipe once it accepts
    // connections, so tests running side by side never race for a display. No reset when
    // the last client leaves: a server resetting refuses the next connection for a moment.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    xvfb_ = fork();
    if (xvfb_ == 0) {
      close(ready[0]);
      std::freopen("/dev/null", "w", stderr);
      std::string fd = std::to_string(ready[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24",
            "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    ASSERT_GT(xvfb_, 0);
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    IgnoreSystemLeaks(true);
    ignoring_ = true;
    g_ = std::make_unique<GraphState>();
  }

  void TearDown() override {
    if (g_) CloseGraph(*g_);
    g_.reset();
    if (ignoring_) IgnoreSystemLeaks(false);
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
    unsetenv("DISPLAY");
  }

  int Open(const char* adapter) {
    EXPECT_TRUE(SelectVideo(*g_, FindVideoBackend("window"), adapter));
    for (BuiltIn b : {BuiltIn::CgaDriver, BuiltIn::EgaVgaDriver, BuiltIn::HercDriver}) {
      RegisterBGIdriver(*g_, b);
    }
    int driver = 0, mode = 0;
    InitGraph(*g_, driver, mode, "");
    return driver;
  }

  std::string X(const std::string& args) {
    return Output("DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null");
  }

  // Keys the window has turned into PC codes within a second.
  std::vector<uint8_t> Codes(size_t want) {
    std::vector<uint8_t> got;
    for (int i = 0; i < 100 && got.size() < want; ++i) {
      uint8_t code;
      while (g_->Backend->PollKey(g_->screen, code)) got.push_back(code);
      if (got.size() < want) g_->Backend->WaitEvent(g_->screen, 10);
    }
    return got;
  }

  std::string display_;
  pid_t xvfb_ = -1;
  bool ignoring_ = false;
  std::unique_ptr<GraphState> g_;
};

TEST_F(WindowDisplay, EntersAndLeavesGraphicsModeInAWindow) {
  EXPECT_TRUE(FindVideoBackend("window")->Available());
  SetGraphTitle(*g_, "C:\\PICS\\A.WPG");
  ASSERT_GT(Open("vga"), 0);
  EXPECT_TRUE(g_->Active);
  PresentScreen(*g_, true);
  std::string id = X("search --sync --name 'GLIMRO - C:.*A.WPG'");
  ASSERT_FALSE(id.empty());
  id = id.substr(0, id.find('\n'));
  EXPECT_NE(X("getwindowgeometry " + id).find("640x480"), std::string::npos);
  EXPECT_FALSE(g_->Backend->Closed(g_->screen));
  CloseGraph(*g_);
  EXPECT_FALSE(g_->Active);
  EXPECT_TRUE(X("search --name GLIMRO").empty());
  CloseGraph(*g_);  // a second one has no effect
}

TEST_F(WindowDisplay, HerculesWindowStartsAt720By540) {
  ASSERT_GT(Open("herc"), 0);
  PresentScreen(*g_, true);
  std::string id = X("search --sync --name GLIMRO");
  ASSERT_FALSE(id.empty());
  EXPECT_NE(X("getwindowgeometry " + id.substr(0, id.find('\n'))).find("720x540"),
            std::string::npos);
}

TEST_F(WindowDisplay, KeysArriveAsPcCodes) {
  ASSERT_GT(Open("vga"), 0);
  PresentScreen(*g_, true);
  std::string id = X("search --sync --name GLIMRO");
  ASSERT_FALSE(id.empty());
  id = id.substr(0, id.find('\n'));
  X("windowfocus --sync " + id);
  Codes(64);  // whatever came with the focus
  X("key --delay 20 Up shift+m ctrl+c F11 F11 Return Escape F10");
  std::vector<uint8_t> want = {0, 72, 'M', 3, 13, 27, 0, 68};
  EXPECT_EQ(Codes(want.size()), want);
}

}  // namespace
