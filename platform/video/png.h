// The screen as an 8-bit RGB PNG file, through its current palette: the show's snapshots
// and wpg2png's pictures are both written here.
#pragma once

#include <cstddef>

#include "platform/video/screen.h"

// Writes the screen to hostPath, at its own size or, when width and height are given,
// mapped onto width x height by the window's pixel rule. The file is written under a
// temporary name and renamed, so a reader never sees half a file. False when it fails.
bool WriteSnapshot(const Screen& s, const char* hostPath, int width = 0, int height = 0);
// The file name of snapshot n (from 1): 0001.png ... 9999.png, then 10000.png.
void SnapshotName(int n, char* out, size_t size);
