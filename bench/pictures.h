// The generated benchmark pictures: two 64 KB vector pictures (clip art and a dense stress
// case), a 640 x 480 8-bit bitmap and a text-heavy picture. The benchmarks draw them in
// memory; glimro_bench --write-pictures DIR writes them as files for whole-process timing.
#pragma once

#include <string>
#include <vector>

#include "tests/support/wpgwriter.h"

constexpr uint16_t BenchWidth = 9600, BenchHeight = 7200;  // WPG units of the pictures, 4:3

struct BenchPicture {
  std::string Name;  // the benchmark's name, also the file's base name (Vector64K)
  Bytes Data;
};

// Built each time it is called (a few milliseconds): call it once, before timing.
std::vector<BenchPicture> BenchPictures();
// Writes every benchmark picture into dir (created when missing) as NAME.WPG; false, with a
// line on standard error, when a file cannot be written.
bool WriteBenchPictures(const std::string& dir);
