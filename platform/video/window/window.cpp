// The SDL2 window back end (window and fullscreen). Not written yet: it cannot start, so
// choosing it fails InitGraph as a missing display does.
#include <SDL.h>

#include "platform/video/screen.h"

namespace {

bool OpenWindow(Screen&) {
  return false;
}
void PresentWindow(Screen&, bool) {}
bool PollWindow(Screen&, uint8_t&) {
  return false;
}
bool WaitWindow(Screen&, int) {
  return false;
}
bool ClosedWindow(const Screen&) {
  return false;
}
void CloseWindow(Screen&) {}

}  // namespace

extern const VideoBackend WindowBackend = {"window",   OpenWindow,   PresentWindow, PollWindow,
                                           WaitWindow, ClosedWindow, CloseWindow};
extern const VideoBackend FullscreenBackend = {
    "fullscreen", OpenWindow, PresentWindow, PollWindow, WaitWindow, ClosedWindow, CloseWindow};

bool WindowVideoAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}
