// Files of bytes on the drives: a DOS path opened for reading only. The open is answered
// with a result, for the caller to pass the file over; reading is in bytefiles.cpp.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/codes.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "platform/dos/state.h"

bool OpenByteFile(const std::string& dosPath, ByteFile& file) {
  file = ByteFile{};
  std::string host;
  if (HostPath(dosPath, host) != DosOk) return false;
  // Non-blocking, so that a FIFO put in place of the file cannot hang the open.
  int fd = open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  fcntl(fd, F_SETFL, 0);
  file.Fd = fd;
  return true;
}
