// Window keys to PC key codes.
#include "platform/video/window/keymap.h"

namespace {

// The PC scan codes of the extended keys, which the keyboard gives after a 0.
uint8_t ScanCode(HostKey key) {
  switch (key) {
    case HostKey::Up:
      return 72;
    case HostKey::Down:
      return 80;
    case HostKey::Left:
      return 75;
    case HostKey::Right:
      return 77;
    case HostKey::Home:
      return 71;
    case HostKey::End:
      return 79;
    case HostKey::PageUp:
      return 73;
    case HostKey::PageDown:
      return 81;
    case HostKey::Insert:
      return 82;
    case HostKey::Delete:
      return 83;
    default:
      break;
  }
  if (key >= HostKey::F1 && key <= HostKey::F10) {
    constexpr uint8_t F1Scan = 59;
    return static_cast<uint8_t>(F1Scan + (static_cast<int>(key) - static_cast<int>(HostKey::F1)));
  }
  return 0;
}

}  // namespace

bool TogglesFullScreen(const KeyPress& k) {
  return k.Key == HostKey::F11 || (k.Key == HostKey::Enter && k.Alt);
}

int KeyCodes(const KeyPress& k, uint8_t codes[2]) {
  if (TogglesFullScreen(k)) return 0;
  switch (k.Key) {
    case HostKey::Enter:
      codes[0] = 13;
      return 1;
    case HostKey::Escape:
      codes[0] = 27;
      return 1;
    case HostKey::Backspace:
      codes[0] = 8;
      return 1;
    case HostKey::Tab:
      codes[0] = 9;
      return 1;
    case HostKey::Character:
      if (k.Ctrl && k.Letter >= 'a' && k.Letter <= 'z') {
        codes[0] = static_cast<uint8_t>(k.Letter - 'a' + 1);
        return 1;
      }
      return 0;
    default:
      break;
  }
  uint8_t scan = ScanCode(k.Key);
  if (scan == 0) return 0;
  codes[0] = 0;
  codes[1] = scan;
  return 2;
}

int TextCodes(const char* utf8, uint8_t* codes, int max) {
  int n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p && n < max; ++p) {
    if (*p >= 32 && *p < 127) codes[n++] = *p;
  }
  return n;
}
