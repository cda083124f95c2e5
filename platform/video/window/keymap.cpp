// Window keys to PC key codes.
#include "platform/video/window/keymap.h"

#include "platform/video/keycodes.h"

namespace {

// The PC scan codes of the extended keys, which the keyboard gives after a 0.
uint8_t ScanCode(HostKey key) {
  switch (key) {
    case HostKey::Up:
      return UpScan;
    case HostKey::Down:
      return DownScan;
    case HostKey::Left:
      return LeftScan;
    case HostKey::Right:
      return RightScan;
    case HostKey::Home:
      return HomeScan;
    case HostKey::End:
      return EndScan;
    case HostKey::PageUp:
      return PageUpScan;
    case HostKey::PageDown:
      return PageDownScan;
    case HostKey::Insert:
      return InsertScan;
    case HostKey::Delete:
      return DeleteScan;
    default:
      break;
  }
  if (key >= HostKey::F1 && key <= HostKey::F10) {
    // Relies on F1 to F10 being consecutive in HostKey: F1 passes 1, F10 passes 10.
    return FunctionScan(1 + static_cast<int>(key) - static_cast<int>(HostKey::F1));
  }
  // KeyCodes takes 0 as "no scan code" and then writes nothing.
  return 0;
}

}  // namespace

bool TogglesFullScreen(const KeyPress& k) {
  return k.Key == HostKey::F11 || (k.Key == HostKey::Enter && k.Alt);
}

int KeyCodes(const KeyPress& k, uint8_t codes[2]) {
  // Must come first: Alt+Enter would otherwise match the Enter case below and reach the program as
  // EnterKey.
  if (TogglesFullScreen(k)) return 0;
  switch (k.Key) {
    case HostKey::Enter:
      codes[0] = EnterKey;
      return 1;
    case HostKey::Escape:
      codes[0] = EscKey;
      return 1;
    case HostKey::Backspace:
      codes[0] = BackspaceKey;
      return 1;
    case HostKey::Tab:
      codes[0] = TabKey;
      return 1;
    case HostKey::Character:
      if (k.Ctrl && k.Letter >= 'a' && k.Letter <= 'z') {
        // Letter is unshifted, so 'a' to 'z' give 1 to 26; for 'c' that is 99 - 97 + 1 = 3.
        codes[0] = static_cast<uint8_t>(k.Letter - 'a' + 1);
        return 1;
      }
      // A plain character arrives again as typed text, so a code from here would enter it twice.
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
    // Every byte of a multi-byte UTF-8 character is 128 or more, so testing single bytes drops it
    // whole: "aéb" gives two codes. No terminator is written; the count alone marks the end.
    if (*p >= 32 && *p < 127) codes[n++] = *p;
  }
  return n;
}
