// The table of video back ends, looked up by their GLIMRO_VIDEO name. Nothing falls back:
// a name that is not listed gives no back end.
#include <cstring>

#include "platform/video/screen.h"

extern const VideoBackend HeadlessBackend;
extern const VideoBackend WindowBackend;
extern const VideoBackend FullscreenBackend;

namespace {

const VideoBackend* const Backends[] = {&FullscreenBackend, &WindowBackend, &HeadlessBackend};

}  // namespace

const VideoBackend* FindVideoBackend(const char* name) {
  if (name == nullptr) return nullptr;
  for (const VideoBackend* b : Backends) {
    if (std::strcmp(b->Name, name) == 0) return b;
  }
  return nullptr;
}
