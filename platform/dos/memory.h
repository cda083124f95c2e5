// The DOS memory allocator.
#pragma once

#include <cstdint>

// DOS memory allocator over GLIMRO_MEMORY. On success block points at the new block;
// on refusal value is the largest free block in bytes (kept to 16 bits).
bool AllocBlock(uint16_t size, uint8_t*& block, uint16_t& value);
// Tests: the free memory in bytes (as GLIMRO_MEMORY), all of it free again, and an injected
// refusal of every request after the next count successful ones (-1: none).
void SetFreeMemory(uint32_t bytes);
void RefuseAllocAfter(int count);
