// Rows of palette indices packed to whole bytes at 1, 2, 4 or 8 bits a pixel, leftmost
// pixel in the highest bits, and back: the kit's block images and the PNG writer's rows.
#pragma once

#include <cstdint>

// Packs count pixels of src into dst, bits to a pixel, each index cut to its low bits; the
// last byte's unused low bits are 0.
void PackPixels(const uint8_t* src, long long count, int bits, uint8_t* dst);
// Unpacks pixels first .. first + count - 1 of a packed row into dst.
void UnpackPixels(const uint8_t* src, long long first, long long count, int bits, uint8_t* dst);
