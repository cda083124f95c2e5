// The browser's video: the show's screen goes to the page's canvas at every present, and
// its keys are the page's key presses, so the page is a back end that brings keys. The
// back-end table of the module holds only the headless device, which draws the pictures
// saved as PNGs.
#include <cstring>

#include "web/page.h"
#include "web/web.h"

extern const VideoBackend HeadlessBackend;

namespace {

bool OpenPage(Screen&) {
  return true;
}

// Every present is shown: the show presents only when a screen is complete.
void PresentPage(Screen& s, bool) {
  PagePresent(s);
}

bool PageKey(Screen&, uint8_t& code) {
  const int key = PageNextKey();
  if (key < 0) return false;
  code = static_cast<uint8_t>(key);
  return true;
}

// A wait step yields to the browser, which is when its keys come in.
bool WaitOnPage(Screen&, int milliseconds) {
  ServePage();
  YieldToPage(milliseconds);
  return false;
}

// The page closed takes the module with it: no key source outlives it.
bool NeverClosed(const Screen&) {
  return false;
}

void ClosePage(Screen&) {}

}  // namespace

extern const VideoBackend PageBackend = {.Name = "page",
                                         .Open = OpenPage,
                                         .Present = PresentPage,
                                         .PollKey = PageKey,
                                         .WaitEvent = WaitOnPage,
                                         .Closed = NeverClosed,
                                         .Close = ClosePage,
                                         .BringsKeys = true};

const VideoBackend* FindVideoBackend(const char* name) {
  if (name != nullptr && std::strcmp(name, HeadlessBackend.Name) == 0) return &HeadlessBackend;
  return nullptr;
}
