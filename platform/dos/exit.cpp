// The exit chain, the ends of the program and the one path for input/output errors,
// plus the start of the run: standard descriptors, SIGPIPE and the signal flag.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/dos/exit.h"
#include "platform/dos/faults.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/start.h"
#include "platform/dos/state.h"

namespace {

volatile sig_atomic_t PendingSignal = 0;

void NoExitHook() {}

void OnSignal(int sig) {
  PendingSignal = sig;
}

struct IoErrorRow {
  int Code;
  const char* Text;
};
constexpr IoErrorRow IoErrors[] = {
    {2, "File not found"},     {3, "Path not found"},      {4, "Too many open files"},
    {5, "File access denied"}, {6, "Invalid file handle"}, {100, "Disk read error"},
    {101, "Disk write error"}, {152, "Drive not ready"},   {160, "Device write fault"},
};

}  // namespace

DosState& Dos() {
  static DosState state;
  return state;
}

DosFaults& Faults() {
  static DosFaults faults;
  return faults;
}

void WriteAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the console never fails the program
    text += n;
    size -= static_cast<size_t>(n);
  }
}

int64_t MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

ExitProc InstallExitHook(ExitProc hook) {
  DosState& dos = Dos();
  ExitProc previous = dos.Hook ? dos.Hook : NoExitHook;
  dos.Hook = hook;
  return previous;
}

void HaltWith(int code, const char* line) {
  DosState& dos = Dos();
  // A hook that fails (an I/O error while leaving graphics mode) ends here, not in a loop.
  if (!dos.Halting) {
    dos.Halting = true;
    if (dos.Hook) dos.Hook();
  }
  RestoreTerminal();
  if (line) {
    std::string text = std::string(line) + "\n";
    WriteAll(2, text.data(), text.size());
  }
  std::fflush(nullptr);
  std::exit(code);
}

void Halt(int code) {
  HaltWith(code, nullptr);
}

const char* IoErrorText(int code) {
  for (const IoErrorRow& row : IoErrors) {
    if (row.Code == code) return row.Text;
  }
  return "Unknown error";
}

int IoCode(int err, bool writing) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    case EBADF:
      return 6;
    default:
      return writing ? 101 : 100;
  }
}

void IoError(int code) {
  std::string line = "I/O error " + std::to_string(code) + ": " + IoErrorText(code);
  HaltWith(code, line.c_str());
}

bool SignalPending() {
  return PendingSignal != 0;
}

void CheckSignals() {
  if (PendingSignal == 0) return;
  HaltWith(PendingSignal == SIGTERM ? 143 : 130, nullptr);
}

void InitDos() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free descriptor, which is this one.
    int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null != fd && null >= 0) {
      dup2(null, fd);
      close(null);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked read returns and sees the flag
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}
