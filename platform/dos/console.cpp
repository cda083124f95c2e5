// The console: text goes to standard output as it is, lines end in LF; a console that is
// gone (a closed pipe, a full disk) never fails the program. In a window (SetConsoleWindow)
// the same text also goes to the text screen, which the window shows while graphics mode
// is off, with a blinking cursor; its keys are the window's and the bytes that come on
// standard input, whose end is not the end of input: only closing the window is.
// Standard error carries only what the host side adds to the console text.
#include "platform/dos/console.h"

#include "platform/dos/drives.h"
#include "platform/dos/state.h"
#include "platform/video/keycodes.h"
#include "platform/video/screen.h"
#include "platform/video/text.h"

namespace {

constexpr int64_t BlinkNs = 250000000;      // the cursor is shown, then hidden, this long
constexpr int64_t RefreshGapNs = 16000000;  // the window is drawn again at most this often
constexpr int WindowBurst = 32;             // window keys taken at one look
constexpr int WaitStepMs = 10;

// Lives for the run.
struct ConsoleState {
  TextScreen* Text = nullptr;  // set while the console is in a window
  Screen* View = nullptr;      // what the window shows the text screen on
  const VideoBackend* Backend = nullptr;
  bool Shown = false;  // graphics mode is off: the window shows the text screen
  bool Dirty = false;  // the text changed since it was last drawn
  int Blink = -1;      // the cursor's phase when last drawn
  int64_t LastDrawn = 0;
};

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

void Write(const char* text, size_t size) {
  WriteAll(1, text, size);
  ConsoleState& c = State();
  if (c.Text == nullptr) return;
  WriteText(*c.Text, text, size);
  c.Dirty = true;
  RefreshConsole();
}

// Text on the screen alone: what a terminal would echo of a typed line.
void Echo(const char* text, size_t size) {
  WriteText(*State().Text, text, size);
  State().Dirty = true;
  RefreshConsole();
}

bool Closed() {
  const ConsoleState& c = State();
  return c.Backend->Closed(*c.View);
}

// Takes the keys that came to the window, at most WindowBurst; typed when keep, else
// dropped. A closed window gives none.
void TakeWindowKeys(bool keep) {
  ConsoleState& c = State();
  RefreshConsole();
  uint8_t code = 0;
  for (int n = 0; n < WindowBurst && !Closed() && c.Backend->PollKey(*c.View, code); ++n) {
    if (keep && !Closed()) TypeKey(code);  // not the ESC a window typed as it closed
  }
}

void ConsolePoll() {
  TakeWindowKeys(true);
  InputKeys.Poll();  // bytes on standard input are keys as well; its end changes nothing
}
void ConsoleWait() {
  ConsoleState& c = State();
  RefreshConsole();
  c.Backend->WaitEvent(*c.View, WaitStepMs);
  CheckSignals();
}

// The key script with the console in a window: the script's tokens at waits, the window's
// keys dropped; it ends with the script or the window.
void ScriptedConsolePoll() {
  TakeWindowKeys(false);
}
bool ScriptedConsoleEnded() {
  return Closed() || ScriptUsedUp();
}

// A line typed in the window or on standard input, echoed on the text screen: Backspace
// takes back the last character, Enter (or LF) ends it, other control keys and extended
// keys are passed over. A CR LF pair from standard input ends one line.
std::string WindowReadLine() {
  std::string line;
  uint8_t c = 0;
  while (true) {
    CheckSignals();
    if (!TakeTypedKey(c)) {
      ConsolePoll();
      if (!TakeTypedKey(c)) {
        if (Closed()) EndNoMoreKeys();
        ConsoleWait();
        continue;
      }
    }
    if (c == EnterKey || c == '\n') break;
    if (c == 0) {
      // The scan code of an extended key, which may come only with the next look.
      if (!TakeTypedKey(c)) {
        ConsolePoll();
        TakeTypedKey(c);
      }
    } else if (c == BackspaceKey) {
      if (line.empty()) continue;
      line.pop_back();
      Echo("\b \b", 3);
    } else if (c >= 32 && line.size() < MaxPath) {
      line += static_cast<char>(c);
      Echo(&line.back(), 1);
    }
  }
  uint8_t next = 0;
  if (c == EnterKey && PeekTypedKey(next) && next == '\n') TakeTypedKey(next);
  Echo("\n", 1);
  return line;
}

}  // namespace

extern const KeySource ConsoleKeys = {.Poll = ConsolePoll, .Wait = ConsoleWait, .Ended = Closed};
extern const KeySource ScriptedConsoleKeys = {.Poll = ScriptedConsolePoll,
                                              .AtWait = TypeScriptToken,
                                              .Wait = ConsoleWait,
                                              .Ended = ScriptedConsoleEnded};

void ConsoleWrite(const std::string& text) {
  Write(text.data(), text.size());
}

void ConsoleWriteLine(const std::string& text) {
  std::string line = text + "\n";
  Write(line.data(), line.size());
}

void SetConsoleWindow(TextScreen* text, Screen* view, const VideoBackend* backend) {
  ConsoleState& c = State();
  c.Text = text && view && backend ? text : nullptr;
  c.View = c.Text ? view : nullptr;
  c.Backend = c.Text ? backend : nullptr;
  c.Shown = c.Text != nullptr;
  c.Dirty = true;
  if (c.Text) ClearText(*c.Text);
  SetKeyConsole(c.Shown);
  RefreshConsole();
}

void ShowConsoleWindow(bool shown) {
  ConsoleState& c = State();
  if (c.Text == nullptr) return;
  if (shown && !c.Shown) ClearText(*c.Text);  // leaving graphics mode sets a cleared text mode
  c.Shown = shown;
  c.Dirty = true;
  SetKeyConsole(shown);
  RefreshConsole();
}

bool ConsoleInWindow() {
  return State().Text != nullptr && State().Shown;
}

void RefreshConsole() {
  ConsoleState& c = State();
  if (c.Text == nullptr || !c.Shown) return;
  if (Closed()) EndNoMoreKeys();  // closed in a text phase: no key can come any more
  const int64_t now = MonotonicNs();
  const int blink = static_cast<int>(now / BlinkNs % 2);
  if ((c.Dirty || blink != c.Blink) && now - c.LastDrawn >= RefreshGapNs) {
    DrawText(*c.Text, blink == 0, *c.View);
    c.Backend->Present(*c.View, true);
    c.Dirty = false;
    c.Blink = blink;
    c.LastDrawn = now;
  } else {
    c.Backend->Present(*c.View, false);  // takes the window's events (a resize is drawn at once)
  }
}

std::string ConsoleReadLine() {
  std::string line;
  ConsoleReadLineOrEnd(line);
  return line;
}

bool ConsoleReadLineOrEnd(std::string& line) {
  if (!ConsoleInWindow()) return InputReadLine(line);
  line = WindowReadLine();  // the window's input has no end: closing it ends the run
  return true;
}

void ErrorWriteLine(const std::string& text) {
  std::string line = text + "\n";
  WriteAll(2, line.data(), line.size());
}
