// The DOS memory allocator over the size GLIMRO_MEMORY gives: requests are whole
// paragraphs of 16 bytes, a refusal tells the largest free block. Each block is taken from
// the heap once and kept until the end of the run, as DOS keeps it.
#include "platform/dos/memory.h"
#include "platform/dos/faults.h"
#include "platform/dos/state.h"

namespace {

constexpr uint32_t Paragraph = 16;
// Less than this is no usable memory: the reader needs the header and the Start record.
constexpr uint32_t SmallestBlock = 32;

uint32_t LargestFree() {
  const DosState& dos = Dos();
  uint32_t total = dos.MemorySize / Paragraph * Paragraph;
  uint32_t free = total > dos.MemoryUsed ? total - dos.MemoryUsed : 0;
  return free < SmallestBlock ? 0 : free;
}

}  // namespace

bool AllocBlock(uint16_t size, uint8_t*& block, uint16_t& value) {
  DosState& dos = Dos();
  uint32_t bytes = size / Paragraph * Paragraph;
  uint32_t free = LargestFree();
  DosFaults& faults = Faults();
  bool refused = faults.RefuseAllocAfter == 0 || free == 0 || bytes > free;
  if (refused) {
    block = nullptr;
    value = static_cast<uint16_t>(free);  // paragraphs times 16, kept to 16 bits
    return false;
  }
  if (faults.RefuseAllocAfter > 0) --faults.RefuseAllocAfter;
  // A block of no paragraphs still gets a place of its own.
  dos.Blocks.push_back(std::make_unique<uint8_t[]>(bytes > 0 ? bytes : Paragraph));
  dos.MemoryUsed += bytes;
  block = dos.Blocks.back().get();
  value = 0;
  return true;
}

void SetFreeMemory(uint32_t bytes) {
  DosState& dos = Dos();
  dos.MemorySize = bytes;
  dos.MemoryUsed = 0;
}
