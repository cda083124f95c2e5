// The window's keys as PC key codes, without SDL: the window back end translates SDL's
// events into HostKey presses and typed text, and these rules give the codes.
#pragma once

#include <cstdint>

enum class HostKey : uint8_t {
  Other,      // no PC code (F12, modifiers, ...)
  Character,  // a key that types a character; Letter gives it unshifted
  Enter,
  Escape,
  Backspace,
  Tab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
};

struct KeyPress {
  HostKey Key = HostKey::Other;
  char Letter = 0;  // for Character: the key's unshifted ASCII character
  bool Shift = false, Ctrl = false, Alt = false;
};

// F11 and Alt+Enter switch between window and full screen; the program never sees them.
bool TogglesFullScreen(const KeyPress& k);
// The PC codes of a key press: one code, or 0 and the scan code for the extended keys.
// Characters come through typed text instead (TextCodes), except Ctrl with a letter,
// which gives the control code (Ctrl-C is 3). Returns how many codes were written.
int KeyCodes(const KeyPress& k, uint8_t codes[2]);
// The PC codes of typed text (UTF-8): printable ASCII as typed; other characters are
// dropped. Returns how many codes were written, at most max.
int TextCodes(const char* utf8, uint8_t* codes, int max);
