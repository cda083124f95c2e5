// The back-end table. The window back ends are listed only in a build that has them
// (GLIMRO_WINDOW); this file is linked only where a back end is chosen by name, so a
// program that draws headless alone carries no window code.
#include "platform/video/backends.h"

#include <cstring>

#include "platform/video/headless/headless.h"
#if GLIMRO_WINDOW
#include "platform/video/window/window.h"
#endif

namespace {

// The default is the first that is available, so headless, which always is, comes last.
const VideoBackend* const Backends[] = {
#if GLIMRO_WINDOW
    &FullscreenBackend,
    &WindowBackend,
#endif
    &HeadlessBackend,
};

}  // namespace

std::span<const VideoBackend* const> VideoBackends() {
  return Backends;
}

const VideoBackend* FindVideoBackend(const char* name) {
  if (name == nullptr) return nullptr;
  for (const VideoBackend* b : Backends) {
    if (std::strcmp(b->Name, name) == 0) return b;
  }
  return nullptr;
}

const VideoBackend& DefaultVideoBackend() {
  for (const VideoBackend* b : Backends) {
    if (b->Available()) return *b;
  }
  return HeadlessBackend;
}

std::string VideoBackendNames(const char* between, const char* last) {
  std::string names;
  const size_t n = std::size(Backends);
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) names += i + 1 == n ? last : between;
    names += Backends[i]->Name;
  }
  return names;
}
