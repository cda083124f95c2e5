// The browser's video: the show's screen goes to the page's canvas at every present, and
// its keys are the page's key presses, so the page is a back end that brings keys.
#include "web/page.h"
#include "web/web.h"

namespace {

bool Always() {
  return true;
}

bool OpenPage(Screen&) {
  return true;
}

// Every present is shown: the show presents only when a screen is complete.
void PresentPage(Screen& s, bool) {
  PagePresent(s);
  ShowView(s);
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
                                         .Available = Always,
                                         .Open = OpenPage,
                                         .Present = PresentPage,
                                         .PollKey = PageKey,
                                         .WaitEvent = WaitOnPage,
                                         .Closed = NeverClosed,
                                         .Close = ClosePage,
                                         .BringsKeys = true};
