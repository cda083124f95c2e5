// One drawing pass of the show over any bytes, for the fuzz target, its replay tool and the
// corpus test. Byte 0 chooses the adapter (value mod 5) and the options /M (bit 3) and /P
// (bit 4), or with bit 5 complete rendering on the 640 x 480 Svga screen; the bytes after it
// are the file.
#pragma once

#include <cstddef>
#include <cstdint>

// Draws data as the show draws a file (the header check, then one drawing pass when it is
// a WPG file). Returns true when a drawing pass ran.
bool RunOnePass(const uint8_t* data, size_t size);
