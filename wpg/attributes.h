// The WPG line and fill styles as bit patterns: LinePatterns for the kit's user line
// pattern, FillPatterns for its user 8 x 8 fill pattern (one byte per row, top first).
#pragma once

#include <cstdint>

constexpr int LineStyleCount = 8;
constexpr int FillStyleCount = 64;

extern const uint16_t LinePatterns[LineStyleCount];
extern const uint8_t FillPatterns[FillStyleCount][8];
