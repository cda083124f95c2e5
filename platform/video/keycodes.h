// The PC's key codes, as GetKey hands them to the program: a key that types a character
// gives its code; an extended key gives 0 and then its scan code. The window's key map,
// the terminal's escape sequences and the key script's names all give these.
#pragma once

#include <cstdint>

constexpr uint8_t BackspaceKey = 8;
constexpr uint8_t TabKey = 9;
constexpr uint8_t EnterKey = 13;
constexpr uint8_t EscKey = 27;
constexpr uint8_t SpaceKey = 32;

// The scan codes of the extended keys, given after a 0.
constexpr uint8_t HomeScan = 71;
constexpr uint8_t UpScan = 72;
constexpr uint8_t PageUpScan = 73;
constexpr uint8_t LeftScan = 75;
constexpr uint8_t RightScan = 77;
constexpr uint8_t EndScan = 79;
constexpr uint8_t DownScan = 80;
constexpr uint8_t PageDownScan = 81;
constexpr uint8_t InsertScan = 82;
constexpr uint8_t DeleteScan = 83;
constexpr uint8_t F1Scan = 59;  // F1 to F10 follow one another
constexpr uint8_t F10Scan = 68;

// The scan code of function key n, 1 to 10.
constexpr uint8_t FunctionScan(int n) {
  return static_cast<uint8_t>(F1Scan + n - 1);
}
static_assert(FunctionScan(10) == F10Scan);
