// The keyboard: a queue of typed codes filled from the one source of the run, which is a
// test's key source, the key script, the window, or standard input (a terminal in raw
// mode, or the bytes of a pipe or file as they are). Polls look at the operating system at
// most once a millisecond, so a picture polled after every record is not slowed down.
// Typed lines come from standard input only, never from the script.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dos/state.h"
#include "platform/video/screen.h"

namespace {

constexpr int64_t PollGapNs = 1000000;  // one look at the system per millisecond
constexpr int EscapeWaitMs = 25;        // how long the rest of an escape sequence may take
constexpr size_t QueueSize = 512;
constexpr uint8_t EscKey = 27;

// Lives for the run.
struct KeyState {
  uint8_t Queue[QueueSize] = {};
  size_t Head = 0;
  size_t Count = 0;
  bool HasScript = false;
  std::vector<KeyToken> Script;
  size_t Next = 0;  // the script's next token
  bool InputEnded = false;
  int64_t LastPoll = 0;
  int Checked = -1;  // the descriptor found out to be a terminal or not
  bool Terminal = false;
  bool Raw = false;
  bool ExitRestores = false;
  termios Saved{};
};

KeyState& State() {
  static KeyState state;
  return state;
}

void Push(uint8_t code) {
  KeyState& k = State();
  if (k.Count == QueueSize) return;  // a full buffer drops the key, as the BIOS does
  k.Queue[(k.Head + k.Count++) % QueueSize] = code;
}

uint8_t Pop() {
  KeyState& k = State();
  uint8_t code = k.Queue[k.Head];
  k.Head = (k.Head + 1) % QueueSize;
  --k.Count;
  return code;
}

void PushExtended(uint8_t scan) {
  Push(0);
  Push(scan);
}

bool WindowUp() {
  return Keys().Window && Keys().Backend;
}

bool WindowClosed() {
  return WindowUp() && Keys().Backend->Closed && Keys().Backend->Closed(*Keys().Window);
}

void EnterRaw() {
  KeyState& k = State();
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
    {"[A", 72},   {"[B", 80},   {"[C", 77},   {"[D", 75},   {"[H", 71},   {"[F", 79},
    {"OH", 71},   {"OF", 79},   {"[1~", 71},  {"[4~", 79},  {"[7~", 71},  {"[8~", 79},
    {"[2~", 82},  {"[3~", 83},  {"[5~", 73},  {"[6~", 81},  {"OP", 59},   {"OQ", 60},
    {"OR", 61},   {"OS", 62},   {"[11~", 59}, {"[12~", 60}, {"[13~", 61}, {"[14~", 62},
    {"[15~", 63}, {"[17~", 64}, {"[18~", 65}, {"[19~", 66}, {"[20~", 67}, {"[21~", 68},
};

// Turns the bytes of a terminal into PC key codes: escape sequences become 0 and a scan
// code, DEL (what Backspace sends) becomes 8, an ESC on its own stays 27.
void TerminalBytes(const uint8_t* bytes, size_t n) {
  std::string more(reinterpret_cast<const char*>(bytes), n);
  size_t i = 0;
  while (i < more.size()) {
    uint8_t c = static_cast<uint8_t>(more[i++]);
    if (c == 127) {
      Push(8);
      continue;
    }
    if (c != EscKey) {
      Push(c);
      continue;
    }
    if (i == more.size() && Readable(Keys().Input, EscapeWaitMs)) {
      uint8_t rest[32];
      ssize_t got = read(Keys().Input, rest, sizeof rest);
      if (got > 0) more.append(reinterpret_cast<const char*>(rest), static_cast<size_t>(got));
    }
    if (i == more.size() || (more[i] != '[' && more[i] != 'O')) {
      Push(EscKey);
      continue;
    }
    // A sequence: the introducer, parameters, and a final byte from '@' to '~'.
    size_t end = i + 1;
    while (end < more.size() && !(more[end] >= '@' && more[end] <= '~')) ++end;
    if (end == more.size()) end = more.size() - 1;
    std::string seq = more.substr(i, end - i + 1);
    i = end + 1;
    for (const Sequence& s : Sequences) {
      if (seq == s.Text) PushExtended(s.Scan);
    }
  }
}

void PollInput() {
  KeyState& k = State();
  Keyboard& keys = Keys();
  if (keys.Source) {
    uint8_t code = 0;
    if (keys.Source(code)) Push(code);
    return;
  }
  if (WindowUp()) {
    uint8_t code = 0;
    for (int n = 0; n < 32 && keys.Backend->PollKey(*keys.Window, code); ++n) {
      if (!k.HasScript) Push(code);  // the script replaces the window's keys too
    }
    return;
  }
  if (k.HasScript || k.InputEnded) return;
  EnterRaw();
  if (!Readable(keys.Input, 0)) return;
  uint8_t bytes[256];
  ssize_t n = read(keys.Input, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    k.InputEnded = true;
    return;
  }
  if (k.Terminal) {
    TerminalBytes(bytes, static_cast<size_t>(n));
  } else {
    for (ssize_t i = 0; i < n; ++i) Push(bytes[i]);
  }
}

// Sleeps one step of a wait for a key, waking early when input comes.
void WaitStep() {
  Keyboard& keys = Keys();
  if (WindowUp() && keys.Backend->WaitEvent) {
    keys.Backend->WaitEvent(*keys.Window, 10);
    CheckSignals();
  } else if (!keys.Source && !State().HasScript && !State().InputEnded) {
    CheckSignals();
    Readable(keys.Input, 10);
    CheckSignals();
  } else {
    SleepStep();
  }
}

}  // namespace

Keyboard& Keys() {
  static Keyboard keyboard;
  return keyboard;
}

void RestoreTerminal() {
  KeyState& k = State();
  if (!k.Raw) return;
  tcsetattr(k.Checked, TCSANOW, &k.Saved);
  k.Raw = false;
}

void SetKeyScript(bool hasScript, const std::vector<KeyToken>& tokens) {
  KeyState& k = State();
  k.HasScript = hasScript;
  k.Script = tokens;
  k.Next = 0;
  k.Head = 0;
  k.Count = 0;
  k.InputEnded = false;
  k.LastPoll = 0;
}

bool KeyWaiting() {
  CheckSignals();
  KeyState& k = State();
  if (k.Count > 0) return true;
  if (!Keys().Source) {
    int64_t now = MonotonicNs();
    if (now - k.LastPoll < PollGapNs) return false;
    k.LastPoll = now;
  }
  PollInput();
  return k.Count > 0;
}

void TypeScriptedKey() {
  CheckSignals();
  KeyState& k = State();
  if (k.Count > 0) return;
  if (WindowClosed()) {
    Push(EscKey);  // a closed window answers every wait with ESC
    return;
  }
  if (!k.HasScript || Keys().Source || k.Next >= k.Script.size()) return;
  const KeyToken& t = k.Script[k.Next++];
  for (uint8_t i = 0; i < t.Count && i < 2; ++i) Push(t.Codes[i]);
}

uint8_t GetKey() {
  KeyState& k = State();
  while (true) {
    CheckSignals();
    if (k.Count > 0) return Pop();
    TypeScriptedKey();
    if (k.Count > 0) continue;
    PollInput();
    if (k.Count > 0) continue;
    if (NoMoreKeys()) EndNoMoreKeys();
    WaitStep();
  }
}

bool NoMoreKeys() {
  KeyState& k = State();
  if (k.Count > 0 || Keys().Source) return false;
  if (WindowClosed()) return false;  // ESC comes at the next wait
  if (k.HasScript) return k.Next >= k.Script.size();
  if (WindowUp()) return false;
  if (!k.InputEnded) PollInput();
  return k.InputEnded && k.Count == 0;
}

void EndNoMoreKeys() {
  HaltWith(124, "No more keys.");
}

std::string ConsoleReadLine() {
  KeyState& k = State();
  int fd = Keys().Input;
  std::string line;
  bool keysFromInput = !Keys().Source && !k.HasScript && !WindowUp();
  // Keys already taken from standard input and not yet read are the start of the line.
  while (keysFromInput && k.Count > 0) {
    uint8_t c = Pop();
    if (c == '\n' || c == '\r') return Cut(line, MaxPath);
    line += static_cast<char>(c);
  }
  if (k.InputEnded) return Cut(line, MaxPath);
  EnterRaw();
  bool wasRaw = k.Raw;
  if (wasRaw) {
    tcsetattr(fd, TCSANOW, &k.Saved);  // the terminal's own line editing and echo
    k.Raw = false;
  }
  char buf[256];
  while (true) {
    CheckSignals();
    if (!Readable(fd, 10)) continue;
    // A terminal hands over one edited line; a pipe is read byte by byte, so that what
    // follows the line stays for the next reader.
    ssize_t n = read(fd, buf, k.Terminal ? sizeof buf : 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      if (!k.Terminal) k.InputEnded = true;
      break;
    }
    std::string got(buf, static_cast<size_t>(n));
    size_t end = got.find('\n');
    line += got.substr(0, end);
    if (end != std::string::npos) break;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (wasRaw) EnterRaw();
  return Cut(line, MaxPath);
}
