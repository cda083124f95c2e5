// The SDL2 back ends: a window, and the same window full screen. Both are available where
// SDL's video can start on a display.
#pragma once

#include "platform/video/screen.h"

extern const VideoBackend WindowBackend;
extern const VideoBackend FullscreenBackend;
