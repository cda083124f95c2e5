// The screen as an 8-bit RGB PNG file, through its current palette: the show's snapshots
// and wpg2png's pictures are both written here.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/video/screen.h"

// A part of the screen, its corner pixels included.
struct ScreenArea {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Writes the screen to hostPath, at its own size or, when width and height are given,
// mapped onto width x height by the window's pixel rule; or, when area is given, only that
// part at one pixel per screen pixel (width and height are then not used). The file is
// written under a temporary name and renamed, so a reader never sees half a file. False
// when it fails, with errno saying why.
bool WriteSnapshot(const Screen& s, const char* hostPath, int width = 0, int height = 0,
                   const ScreenArea* area = nullptr);
// The same PNG into a file already open for writing (standard output), flushed.
bool WriteSnapshotTo(const Screen& s, FILE* file, int width = 0, int height = 0,
                     const ScreenArea* area = nullptr);
// The file name of snapshot n (from 1): 0001.png ... 9999.png, then 10000.png.
void SnapshotName(int n, char* out, size_t size);
