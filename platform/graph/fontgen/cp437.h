// The Unicode character of a code page 437 byte, shared by the build-time font generators.
#pragma once

#include <iconv.h>

#include <cstdint>

// cd converts from CP437 to UTF-32LE. False when the byte has no character.
inline bool Cp437Char(iconv_t cd, int code, uint32_t& c) {
  // The PC shows 127 as a house; the code page's converters give the control DEL.
  constexpr uint32_t House = 0x2302;
  if (code == 127) {
    c = House;
    return true;
  }
  char in = static_cast<char>(code);
  uint8_t out[4];
  char* ip = &in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 1, ol = 4;
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || ol != 0) return false;
  c = out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
  return true;
}
