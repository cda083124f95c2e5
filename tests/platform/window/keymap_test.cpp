// The window's keys as PC key codes, without a display.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/window/keymap.h"
#include "tests/support/rowname.h"

namespace {

// Want holds the expected codes in order and is empty for a press that gives none. Keys without a
// character code give two bytes, 0 and then the key's own number.
struct KeyCase {
  const char* Name;
  KeyPress Press;
  std::vector<uint8_t> Want;
};

// The modifiers are positional: Alt alone needs the letter, Shift and Ctrl spelled out before it,
// as in Key(HostKey::Enter, 0, false, false, true).
KeyPress Key(HostKey k, char letter = 0, bool shift = false, bool ctrl = false, bool alt = false) {
  KeyPress p;
  p.Key = k;
  p.Letter = letter;
  p.Shift = shift;
  p.Ctrl = ctrl;
  p.Alt = alt;
  return p;
}

// Ctrl with a letter gives its place in the alphabet (a is 1, z is 26), while Ctrl with a digit
// gives nothing. F1 to F10 run on from 59, so F5 is 63 and F10 is 68. A plain letter gives no code
// here because it arrives through TextCodes; a code from both would type it twice.
const KeyCase kKeys[] = {
    {"Enter", Key(HostKey::Enter), {13}},
    {"Escape", Key(HostKey::Escape), {27}},
    {"Backspace", Key(HostKey::Backspace), {8}},
    {"Tab", Key(HostKey::Tab), {9}},
    {"ShiftTab", Key(HostKey::Tab, 0, true), {9}},
    {"CtrlC", Key(HostKey::Character, 'c', false, true), {3}},
    {"CtrlA", Key(HostKey::Character, 'a', false, true), {1}},
    {"CtrlZ", Key(HostKey::Character, 'z', false, true), {26}},
    {"PlainLetterComesAsText", Key(HostKey::Character, 'm'), {}},
    {"CtrlDigitHasNoCode", Key(HostKey::Character, '5', false, true), {}},
    {"Up", Key(HostKey::Up), {0, 72}},
    {"Down", Key(HostKey::Down), {0, 80}},
    {"Left", Key(HostKey::Left), {0, 75}},
    {"Right", Key(HostKey::Right), {0, 77}},
    {"Home", Key(HostKey::Home), {0, 71}},
    {"End", Key(HostKey::End), {0, 79}},
    {"PageUp", Key(HostKey::PageUp), {0, 73}},
    {"PageDown", Key(HostKey::PageDown), {0, 81}},
    {"Insert", Key(HostKey::Insert), {0, 82}},
    {"Delete", Key(HostKey::Delete), {0, 83}},
    {"F1", Key(HostKey::F1), {0, 59}},
    {"F5", Key(HostKey::F5), {0, 63}},
    {"F10", Key(HostKey::F10), {0, 68}},
    {"F11Toggles", Key(HostKey::F11), {}},
    {"AltEnterToggles", Key(HostKey::Enter, 0, false, false, true), {}},
    {"Other", Key(HostKey::Other), {}},
};

class WindowKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeys, PcCodes) {
  const KeyCase& c = GetParam();
  // Two bytes is the longest sequence in the table. Only the first n are compared, so the 0xEE
  // filler shows up if the count claims more than was stored.
  uint8_t codes[2] = {0xEE, 0xEE};
  int n = KeyCodes(c.Press, codes);
  EXPECT_EQ(std::vector<uint8_t>(codes, codes + n), c.Want);
}

INSTANTIATE_TEST_SUITE_P(Presses, WindowKeys, testing::ValuesIn(kKeys), RowName);

TEST(KeysTyped, OnlyF11AndAltEnterToggleFullScreen) {
  EXPECT_TRUE(TogglesFullScreen(Key(HostKey::F11)));
  EXPECT_TRUE(TogglesFullScreen(Key(HostKey::Enter, 0, false, false, true)));
  // The near misses: Enter without Alt, and Alt with a key other than Enter.
  EXPECT_FALSE(TogglesFullScreen(Key(HostKey::Enter)));
  EXPECT_FALSE(TogglesFullScreen(Key(HostKey::F10, 0, false, false, true)));
}

TEST(KeysTyped, TextAsTypedShiftIncluded) {
  uint8_t codes[16];
  int n = TextCodes("Mv ?", codes, 16);
  EXPECT_EQ(std::string(codes, codes + n), "Mv ?");
  // Both bytes of the UTF-8 sequence must go, leaving a count of 2.
  n = TextCodes("a\xc3\xa9z", codes, 16);  // a character beyond ASCII is dropped
  EXPECT_EQ(std::string(codes, codes + n), "az");
  // The result is the number of codes stored, capped by the room given, not the length of the
  // text.
  EXPECT_EQ(TextCodes("abcdef", codes, 3), 3);
}

}  // namespace
