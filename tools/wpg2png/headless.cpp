// wpg2png draws only on the headless device. The window back ends of the table are defined
// here as ones that never open, so the program links no window system and starts in a
// fraction of the time the window libraries take to load.
#include "platform/video/screen.h"

namespace {

bool NeverOpens(Screen&) {
  return false;
}

}  // namespace

extern const VideoBackend WindowBackend = {"window", NeverOpens, nullptr, nullptr,
                                           nullptr,  nullptr,    nullptr, true};
extern const VideoBackend FullscreenBackend = {"fullscreen", NeverOpens, nullptr, nullptr,
                                               nullptr,      nullptr,    nullptr, true};
