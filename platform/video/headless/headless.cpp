// The headless back end: the framebuffer only, no window. Keys come from the DOS layer's
// own sources (the key script or standard input); snapshots are written by the driver.
#include <chrono>
#include <thread>

#include "platform/video/headless/headless.h"

namespace {

bool AlwaysAvailable() {
  return true;
}

bool OpenHeadless(Screen&) {
  return true;
}
void PresentHeadless(Screen&, bool) {}
bool PollHeadless(Screen&, uint8_t&) {
  return false;
}

bool WaitHeadless(Screen&, int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  return false;
}

bool ClosedHeadless(const Screen&) {
  return false;
}
void CloseHeadless(Screen&) {}

}  // namespace

const VideoBackend HeadlessBackend = {.Name = "headless",
                                      .Available = AlwaysAvailable,
                                      .Open = OpenHeadless,
                                      .Present = PresentHeadless,
                                      .PollKey = PollHeadless,
                                      .WaitEvent = WaitHeadless,
                                      .Closed = ClosedHeadless,
                                      .Close = CloseHeadless,
                                      .BringsKeys = false};
