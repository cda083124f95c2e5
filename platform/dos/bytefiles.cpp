// Files of bytes, read in blocks (short at the end of the file), sought and closed: a host
// file opened by OpenByteFile, or bytes held in memory. A failed read or seek is an
// input/output error that ends the program.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/exit.h"
#include "platform/dos/faults.h"
#include "platform/dos/files.h"
#include "platform/dos/state.h"

void OpenMemoryFile(const uint8_t* bytes, uint64_t size, ByteFile& file) {
  file = ByteFile{};
  file.Memory = bytes;
  file.MemorySize = size;
}

uint32_t BlockRead(ByteFile& file, uint8_t* buffer, uint32_t count) {
  CheckSignals();
  DosFaults& faults = Faults();
  if (faults.FailReadAfter == 0) IoError(IoCode(EIO, false));
  if (faults.FailReadAfter > 0) --faults.FailReadAfter;
  if (file.Fd < 0 && !file.Memory) IoError(IoCode(EBADF, false));
  if (file.Fd < 0) {
    uint64_t left = file.Position < file.MemorySize ? file.MemorySize - file.Position : 0;
    uint32_t n = left < count ? static_cast<uint32_t>(left) : count;
    if (n > 0) std::memcpy(buffer, file.Memory + file.Position, n);
    file.Position += n;
    return n;
  }
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = read(file.Fd, buffer + done, count - done);
    if (n < 0 && errno == EINTR) {
      CheckSignals();
      continue;
    }
    if (n < 0) IoError(IoCode(errno, false));
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  file.Position += done;
  return done;
}

void SeekFile(ByteFile& file, uint64_t position) {
  if (file.Fd < 0 && !file.Memory) IoError(IoCode(EBADF, false));
  if (file.Fd >= 0 && lseek(file.Fd, static_cast<off_t>(position), SEEK_SET) < 0) {
    IoError(IoCode(errno, false));
  }
  file.Position = position;
}

uint64_t FilePos(const ByteFile& file) {
  return file.Position;
}

void CloseByteFile(ByteFile& file) {
  if (file.Fd >= 0) close(file.Fd);
  file.Fd = -1;
  file.Memory = nullptr;
  file.MemorySize = 0;
  file.Position = 0;
}
