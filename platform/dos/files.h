// Files of bytes, read in blocks.
#pragma once

#include <cstdint>
#include <string>

struct ByteFile {
  int Fd = -1;
  const uint8_t* Memory = nullptr;  // an in-memory file (tests, fuzzing), when Fd is -1
  uint64_t MemorySize = 0;
  uint64_t Position = 0;
};
bool OpenByteFile(const std::string& dosPath, ByteFile& file);  // for reading only
void OpenMemoryFile(const uint8_t* bytes, uint64_t size, ByteFile& file);
uint32_t BlockRead(ByteFile& file, uint8_t* buffer, uint32_t count);  // short at the end
void SeekFile(ByteFile& file, uint64_t position);
uint64_t FilePos(const ByteFile& file);
void CloseByteFile(ByteFile& file);
