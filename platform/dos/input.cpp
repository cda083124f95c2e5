// Standard input, as keys and as typed lines: a terminal in raw mode (its escape sequences
// turned into PC codes, restored at the end), or the bytes of a pipe or file as they are.
// Bytes waiting in a pipe are keys typed ahead: they count before the input ends, and a
// typed line begins with those already taken. Lines come from here only, never from the
// key script or a window.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dos/console.h"
#include "platform/dos/drives.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/state.h"
#include "platform/video/keycodes.h"

namespace {

constexpr int EscapeWaitMs = 25;  // how long the rest of an escape sequence may take
constexpr int WaitStepMs = 10;
constexpr uint8_t DelByte = 127;  // what a terminal's Backspace sends

// Lives for the run.
struct InputState {
  bool Ended = false;
  int Checked = -1;  // the descriptor found out to be a terminal or not
  bool Terminal = false;
  bool Raw = false;
  bool ExitRestores = false;
  termios Saved{};
};

InputState& State() {
  static InputState state;
  return state;
}

void EnterRaw() {
  InputState& k = State();
  if (k.Checked != Keys().Input) {
    RestoreTerminal();
    k.Checked = Keys().Input;
    k.Terminal = isatty(Keys().Input) && tcgetattr(Keys().Input, &k.Saved) == 0;
  }
  if (!k.Terminal || k.Raw) return;
  termios raw = k.Saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);  // ISIG stays: Ctrl-C is a signal
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);          // Enter gives 13
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(Keys().Input, TCSANOW, &raw) != 0) return;
  k.Raw = true;
  if (!k.ExitRestores) {
    k.ExitRestores = true;
    std::atexit(RestoreTerminal);
  }
}

bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// PC scan codes of the keys a terminal sends as escape sequences.
struct Sequence {
  const char* Text;  // after ESC
  uint8_t Scan;
};
constexpr Sequence Sequences[] = {
    {"[A", UpScan},
    {"[B", DownScan},
    {"[C", RightScan},
    {"[D", LeftScan},
    {"[H", HomeScan},
    {"[F", EndScan},
    {"OH", HomeScan},
    {"OF", EndScan},
    {"[1~", HomeScan},
    {"[4~", EndScan},
    {"[7~", HomeScan},
    {"[8~", EndScan},
    {"[2~", InsertScan},
    {"[3~", DeleteScan},
    {"[5~", PageUpScan},
    {"[6~", PageDownScan},
    {"OP", FunctionScan(1)},
    {"OQ", FunctionScan(2)},
    {"OR", FunctionScan(3)},
    {"OS", FunctionScan(4)},
    {"[11~", FunctionScan(1)},
    {"[12~", FunctionScan(2)},
    {"[13~", FunctionScan(3)},
    {"[14~", FunctionScan(4)},
    {"[15~", FunctionScan(5)},
    {"[17~", FunctionScan(6)},
    {"[18~", FunctionScan(7)},
    {"[19~", FunctionScan(8)},
    {"[20~", FunctionScan(9)},
    {"[21~", FunctionScan(10)},
};

constexpr size_t LookBytes = 256;     // one read of what has come
constexpr size_t AfterEscBytes = 32;  // one read of what may follow an ESC at a read's end

// Turns the bytes of a terminal into PC key codes: escape sequences become 0 and a scan
// code, DEL (what Backspace sends) becomes 8, an ESC on its own stays 27. The bytes are
// kept in fixed storage, as a key may come while a picture is drawn: an ESC ending a read
// waits for the rest of its sequence while there is room for one more read.
void TerminalBytes(const uint8_t* bytes, size_t n) {
  uint8_t more[LookBytes + 4 * AfterEscBytes];
  size_t size = std::min(n, LookBytes);
  std::memcpy(more, bytes, size);
  size_t i = 0;
  while (i < size) {
    uint8_t c = more[i++];
    if (c == DelByte) {
      TypeKey(BackspaceKey);
      continue;
    }
    if (c != EscKey) {
      TypeKey(c);
      continue;
    }
    if (i == size && size + AfterEscBytes <= sizeof more && Readable(Keys().Input, EscapeWaitMs)) {
      ssize_t got = read(Keys().Input, more + size, AfterEscBytes);
      if (got > 0) size += static_cast<size_t>(got);
    }
    if (i == size || (more[i] != '[' && more[i] != 'O')) {
      TypeKey(EscKey);
      continue;
    }
    // A sequence: the introducer, parameters, and a final byte from '@' to '~'.
    size_t end = i + 1;
    while (end < size && !(more[end] >= '@' && more[end] <= '~')) ++end;
    if (end == size) end = size - 1;
    const size_t length = end - i + 1;
    const uint8_t* seq = more + i;
    i = end + 1;
    for (const Sequence& s : Sequences) {
      if (std::strlen(s.Text) == length && std::memcmp(seq, s.Text, length) == 0) {
        TypeKey(0);
        TypeKey(s.Scan);
      }
    }
  }
}

// One read of what has come, when something has.
void InputPoll() {
  InputState& k = State();
  if (k.Ended) return;
  EnterRaw();
  if (!Readable(Keys().Input, 0)) return;
  uint8_t bytes[LookBytes];
  ssize_t n = read(Keys().Input, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    k.Ended = true;
    return;
  }
  if (k.Terminal) {
    TerminalBytes(bytes, static_cast<size_t>(n));
  } else {
    for (ssize_t i = 0; i < n; ++i) TypeKey(bytes[i]);
  }
}

// Sleeps one step, waking early when input comes.
void InputWait() {
  if (State().Ended) {
    SleepStep();
    return;
  }
  CheckSignals();
  Readable(Keys().Input, WaitStepMs);
  CheckSignals();
}

// Bytes still waiting are keys to come: the input has ended only when a read finds none.
bool InputEnded() {
  if (!State().Ended) InputPoll();
  return State().Ended;
}

}  // namespace

extern const KeySource InputKeys = {
    .Poll = InputPoll, .Wait = InputWait, .Ended = InputEnded, .TypedAhead = true};

void ForgetInputEnd() {
  State().Ended = false;
}

void RestoreTerminal() {
  InputState& k = State();
  if (!k.Raw) return;
  tcsetattr(k.Checked, TCSANOW, &k.Saved);
  k.Raw = false;
}

bool InputReadLine(std::string& line) {
  InputState& k = State();
  int fd = Keys().Input;
  line.clear();
  // Keys already taken from standard input and not yet read are the start of the line.
  uint8_t c = 0;
  while (KeysInForce().TypedAhead && TakeTypedKey(c)) {
    if (c == '\n' || c == '\r') {
      line = Cut(line, MaxPath);
      return true;
    }
    line += static_cast<char>(c);
  }
  if (k.Ended) {
    line = Cut(line, MaxPath);
    return !line.empty();
  }
  bool ended = false;
  EnterRaw();
  bool wasRaw = k.Raw;
  if (wasRaw) {
    tcsetattr(fd, TCSANOW, &k.Saved);  // the terminal's own line editing and echo
    k.Raw = false;
  }
  char buf[256];
  while (true) {
    CheckSignals();
    if (!Readable(fd, WaitStepMs)) continue;
    // A terminal hands over one edited line; a pipe is read byte by byte, so that what
    // follows the line stays for the next reader.
    ssize_t n = read(fd, buf, k.Terminal ? sizeof buf : 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      if (!k.Terminal) k.Ended = true;
      ended = true;
      break;
    }
    std::string got(buf, static_cast<size_t>(n));
    size_t end = got.find('\n');
    line += got.substr(0, end);
    if (end != std::string::npos) break;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (wasRaw) EnterRaw();
  // A last line without its line end still counts; only an end with nothing typed is one.
  const bool typed = !ended || !line.empty();
  line = Cut(line, MaxPath);
  return typed;
}
