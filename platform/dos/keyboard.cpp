// The keyboard: a queue of typed codes filled from the one key source in force, which
// ChooseKeys picks from what the run has: a test's source, the key script, the window of a
// back end that brings keys, the console's window in a text phase (console.cpp), or
// standard input (input.cpp). Each rule of where keys come from is a property of its
// source; the functions here only ask the source in force.
#include "platform/dos/keyboard.h"
#include "platform/dos/exit.h"
#include "platform/dos/state.h"
#include "platform/video/keycodes.h"
#include "platform/video/screen.h"

namespace {

constexpr int64_t PollGapNs = 1000000;  // one look at the system per millisecond
constexpr size_t QueueSize = 512;
constexpr int WindowBurst = 32;  // window keys taken at one look
constexpr int WaitStepMs = 10;

// Lives for the run.
struct KeyState {
  uint8_t Queue[QueueSize] = {};
  size_t Head = 0;
  size_t Count = 0;
  const KeySource* Source = &InputKeys;  // the source in force, set by ChooseKeys only
  bool HasScript = false;
  std::vector<KeyToken> Script;
  size_t Next = 0;                            // the script's next token
  Screen* Window = nullptr;                   // set while graphics mode is on
  const VideoBackend* Backend = nullptr;      // the back end showing Window
  bool Console = false;                       // the console's window shows the text phase
  bool (*TestPoll)(uint8_t& code) = nullptr;  // tests: replaces every other source
  int64_t LastPoll = 0;
};

KeyState& State() {
  static KeyState state;
  return state;
}

// The test's source: one code per poll, polled at every KeyWaiting; it never ends.
void TestPoll() {
  uint8_t code = 0;
  if (State().TestPoll(code)) TypeKey(code);
}
bool NeverEnds() {
  return false;
}
constexpr KeySource TestKeys = {
    .Poll = TestPoll, .Wait = SleepStep, .Ended = NeverEnds, .EveryPoll = true};

// The key script: one token typed at each wait, nothing in between; standard input is
// left for typed lines. It ends when every token is used.
void NoPoll() {}
constexpr KeySource ScriptKeys = {
    .Poll = NoPoll, .AtWait = TypeScriptToken, .Wait = SleepStep, .Ended = ScriptUsedUp};

// The window: its keys as they come, its event wait. Closed, it answers every wait with
// ESC, so it never runs out of keys.
bool WindowClosed() {
  const KeyState& k = State();
  return k.Backend->Closed(*k.Window);
}
// Takes the keys that came to the window, at most WindowBurst; typed when keep, else dropped.
void TakeWindowKeys(bool keep) {
  KeyState& k = State();
  uint8_t code = 0;
  for (int n = 0; n < WindowBurst && k.Backend->PollKey(*k.Window, code); ++n) {
    if (keep) TypeKey(code);
  }
}
void WindowPoll() {
  TakeWindowKeys(true);
}
void WindowAtWait() {
  if (WindowClosed()) TypeKey(EscKey);
}
void WindowWait() {
  KeyState& k = State();
  k.Backend->WaitEvent(*k.Window, WaitStepMs);
  CheckSignals();
}
constexpr KeySource WindowKeys = {
    .Poll = WindowPoll, .AtWait = WindowAtWait, .Wait = WindowWait, .Ended = NeverEnds};

// The window under the key script: the script replaces the window's keys. They are still
// taken, and dropped, so that the window shows the drawing's progress and sees its close.
void ScriptedWindowPoll() {
  TakeWindowKeys(false);
}
void ScriptedWindowAtWait() {
  WindowAtWait();
  if (State().Count == 0) TypeScriptToken();
}
bool ScriptedWindowEnded() {
  return !WindowClosed() && ScriptUsedUp();  // a closed window answers the next wait
}
constexpr KeySource ScriptedWindowKeys = {.Poll = ScriptedWindowPoll,
                                          .AtWait = ScriptedWindowAtWait,
                                          .Wait = WindowWait,
                                          .Ended = ScriptedWindowEnded};

// The one place that decides where keys come from, asked whenever what it looks at changes.
// A new source is its KeySource and its case here.
void ChooseKeys() {
  KeyState& k = State();
  if (k.TestPoll) {
    k.Source = &TestKeys;
  } else if (k.Window && k.Backend && k.Backend->BringsKeys) {
    k.Source = k.HasScript ? &ScriptedWindowKeys : &WindowKeys;
  } else if (k.Console) {
    k.Source = k.HasScript ? &ScriptedConsoleKeys : &ConsoleKeys;
  } else {
    k.Source = k.HasScript ? &ScriptKeys : &InputKeys;
  }
}

uint8_t Pop() {
  KeyState& k = State();
  uint8_t code = k.Queue[k.Head];
  k.Head = (k.Head + 1) % QueueSize;
  --k.Count;
  return code;
}

}  // namespace

Keyboard& Keys() {
  static Keyboard keyboard;
  return keyboard;
}

const KeySource& KeysInForce() {
  return *State().Source;
}

void TypeKey(uint8_t code) {
  KeyState& k = State();
  if (k.Count == QueueSize) return;  // a full buffer drops the key, as the BIOS does
  k.Queue[(k.Head + k.Count++) % QueueSize] = code;
}

void TypeScriptToken() {
  KeyState& k = State();
  if (k.Next >= k.Script.size()) return;
  const KeyToken& t = k.Script[k.Next++];
  for (uint8_t i = 0; i < t.Count && i < 2; ++i) TypeKey(t.Codes[i]);
}

bool ScriptUsedUp() {
  return State().Next >= State().Script.size();
}

bool PeekTypedKey(uint8_t& code) {
  if (State().Count == 0) return false;
  code = State().Queue[State().Head];
  return true;
}

bool TakeTypedKey(uint8_t& code) {
  if (State().Count == 0) return false;
  code = Pop();
  return true;
}

void SetKeyScript(bool hasScript, const std::vector<KeyToken>& tokens) {
  KeyState& k = State();
  k.HasScript = hasScript;
  k.Script = tokens;
  k.Next = 0;
  k.Head = 0;
  k.Count = 0;
  k.LastPoll = 0;
  ForgetInputEnd();
  ChooseKeys();
}

void SetKeyWindow(Screen* screen, const VideoBackend* backend) {
  State().Window = screen;
  State().Backend = backend;
  ChooseKeys();
}

void SetKeyConsole(bool shown) {
  State().Console = shown;
  ChooseKeys();
}

void UseTestKeys(bool (*poll)(uint8_t& code)) {
  State().TestPoll = poll;
  ChooseKeys();
}

bool KeyWaiting() {
  CheckSignals();
  KeyState& k = State();
  if (k.Count > 0) return true;
  if (!k.Source->EveryPoll) {
    int64_t now = MonotonicNs();
    if (now - k.LastPoll < PollGapNs) return false;
    k.LastPoll = now;
  }
  k.Source->Poll();
  return k.Count > 0;
}

void TypeScriptedKey() {
  CheckSignals();
  KeyState& k = State();
  if (k.Count == 0 && k.Source->AtWait) k.Source->AtWait();
}

uint8_t GetKey() {
  KeyState& k = State();
  while (true) {
    CheckSignals();
    if (k.Count > 0) return Pop();
    TypeScriptedKey();
    if (k.Count > 0) continue;
    k.Source->Poll();
    if (k.Count > 0) continue;
    if (NoMoreKeys()) EndNoMoreKeys();
    k.Source->Wait();
  }
}

bool NoMoreKeys() {
  return State().Count == 0 && State().Source->Ended();
}

void EndNoMoreKeys() {
  HaltWith(124, "No more keys.");
}
