// The browser's video: the show's screen goes to the page's canvas at every present, and
// its keys come from the page (keys.cpp). The back-end table of the module holds only the
// headless device, which draws the pictures saved as PNGs.
#include <cstring>

#include "web/page.h"

extern const VideoBackend HeadlessBackend;

namespace {

bool OpenPage(Screen&) {
  return true;
}

// Every present is shown: the show presents only when a screen is complete.
void PresentPage(Screen& s, bool) {
  PagePresent(s);
}

bool NoKey(Screen&, uint8_t&) {
  return false;
}

bool NoEvent(Screen&, int) {
  return false;
}

bool NeverClosed(const Screen&) {
  return false;
}

void ClosePage(Screen&) {}

}  // namespace

extern const VideoBackend PageBackend = {"page",  OpenPage,    PresentPage, NoKey,
                                         NoEvent, NeverClosed, ClosePage};

const VideoBackend* FindVideoBackend(const char* name) {
  if (name != nullptr && std::strcmp(name, HeadlessBackend.Name) == 0) return &HeadlessBackend;
  return nullptr;
}
