// libFuzzer entry: any bytes, drawn by one drawing pass of the show on the headless device.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/onepass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunOnePass(data, size);
  return 0;
}
