// The headless back end: the framebuffer alone, always available.
#pragma once

#include "platform/video/screen.h"

extern const VideoBackend HeadlessBackend;
