// The DOS memory allocator.
#pragma once

#include <cstdint>

// DOS memory allocator over GLIMRO_MEMORY. On success block points at the new block;
// on refusal value is the largest free block in bytes (kept to 16 bits).
bool AllocBlock(uint16_t size, uint8_t*& block, uint16_t& value);
// The free memory in bytes (GLIMRO_MEMORY), all of it free again; tests set it too.
void SetFreeMemory(uint32_t bytes);
