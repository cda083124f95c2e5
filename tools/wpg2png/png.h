// wpg2png's PNG files: the screen through its palette as 8-bit RGB, tuned for converting
// many files quickly rather than for the smallest file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/screen.h"

// Writes the screen to path at its own size or, when width and height are given, mapped
// onto width x height by the window's pixel rule; row is scratch space kept for the run.
// Written under a temporary name and renamed, so a reader never sees half a file.
// False when it fails.
bool WritePicture(const Screen& s, const char* path, int width, int height,
                  std::vector<uint8_t>& row);
