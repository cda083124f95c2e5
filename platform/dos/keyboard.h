// The keyboard, the clock and the waits.
#pragma once

#include <cstdint>
#include <vector>

struct Screen;
struct VideoBackend;

// One token of a key script: a single code, or 0 and a scan code for an extended key.
struct KeyToken {
  uint8_t Codes[2] = {};
  uint8_t Count = 0;
};
// A source of keys. One is in force at a time, chosen by the keyboard alone from what the
// run has: a test's source, the key script, the window of a back end that brings keys, the
// console's window in a text phase, or standard input. Each rule of a source (when it
// types, how it waits, when it ends) is written in it, once.
struct KeySource {
  void (*Poll)();              // looks once for keys that came and types them; never waits
  void (*AtWait)() = nullptr;  // a wait begins with no key waiting: types what it gives then
  void (*Wait)();              // sleeps one step of a wait (about 10 ms), less if input comes
  bool (*Ended)();             // true when no key can come any more (asked with none waiting)
  bool EveryPoll = false;      // looked at by every KeyWaiting, not at most once a millisecond
  bool TypedAhead = false;     // its keys come before typed lines, which begin with those left
};
// Puts a code after the keys waiting; a full buffer drops it, as the BIOS does.
void TypeKey(uint8_t code);

// The descriptor keys and lines are read from, and the clock; tests replace them.
struct Keyboard {
  int Input = 0;                 // descriptor of keys and typed lines
  int32_t (*Clock)() = nullptr;  // tests: a fake SecondsOfDay
};
Keyboard& Keys();  // the run's keyboard
// Graphics mode came up on screen through backend, or went (nullptr, nullptr). While a
// back end that brings keys is up, keys come from its window.
void SetKeyWindow(Screen* screen, const VideoBackend* backend);
// Tests: a source of at most one code per poll, polled at every KeyWaiting, that replaces
// every other; nullptr removes it.
void UseTestKeys(bool (*poll)(uint8_t& code));
bool KeyWaiting();
uint8_t GetKey();
// Called at the start of every wait: with no key waiting, the source in force types what it
// gives only at waits (the key script's next token, a closed window's ESC).
void TypeScriptedKey();
// True when no key can ever come (script used up, input ended): a wait that no time limit
// ends then ends the program with "No more keys." and exit code 124.
bool NoMoreKeys();
[[noreturn]] void EndNoMoreKeys();
int32_t SecondsOfDay();
void Pause(int milliseconds);
void SleepStep();  // one short sleep of a wait (about 10 ms), checking signals
void DisableBlink();
// Replaces the key script (tests; StartDos sets the one of GLIMRO_KEYS) and empties the
// keys already typed.
void SetKeyScript(bool hasScript, const std::vector<KeyToken>& tokens);
bool SignalPending();  // SIGINT or SIGTERM came: the caller's next poll ends the program
