// The screen as a palette PNG file: the show's snapshots and wpg2png's pictures are both
// written here, by one writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/video/screen.h"

struct libdeflate_compressor;

// A part of the screen, its corner pixels included.
struct ScreenArea {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// What the writer keeps from one picture to the next: the compressor and the buffers of the
// image data and of the file, taken at the first picture and grown only for a larger one,
// so a run of many pictures sets them up once. Lives for the run.
struct PngWriter {
  PngWriter() = default;
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  libdeflate_compressor* Compressor = nullptr;
  std::unique_ptr<uint8_t[]> Rows;  // each row's filter byte and packed pixels
  std::unique_ptr<uint8_t[]> File;  // the file as written
  std::unique_ptr<uint8_t[]> Line;  // one row of palette indices mapped to the output width
  size_t RowsSize = 0, FileSize = 0, LineSize = 0;  // what each buffer holds
};

// Writes the screen to hostPath as a palette PNG (colour type 3) at 1, 2, 4 or 8 bits a
// pixel, its palette the screen's PaletteSize entries in index order: at the screen's own
// size or, when width and height are given, mapped onto width x height by the window's
// pixel rule; or, when area is given, only that part at one pixel per screen pixel (width
// and height are then not used). The file is written under a temporary name and renamed,
// so a reader never sees half a file. False when it fails, with errno saying why.
bool WriteSnapshot(PngWriter& w, const Screen& s, const char* hostPath, int width = 0,
                   int height = 0, const ScreenArea* area = nullptr);
// The same PNG into a file already open for writing (standard output), flushed.
bool WriteSnapshotTo(PngWriter& w, const Screen& s, FILE* file, int width = 0, int height = 0,
                     const ScreenArea* area = nullptr);
// The file name of snapshot n (from 1): 0001.png ... 9999.png, then 10000.png.
void SnapshotName(int n, char* out, size_t size);
