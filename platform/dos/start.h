// The start of the run for the DOS services.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/drives.h"
#include "platform/dos/keyboard.h"

// What the DOS services are started with; the driver fills it from the settings.
struct DosConfig {
  std::vector<DriveMap> Drives;  // the mapped drives
  std::string Printer;           // PRN: a path, or "|command args"
  uint32_t Memory = 600000;      // bytes the memory allocator hands out
  bool HasKeys = false;          // a key script is given
  std::vector<KeyToken> Keys;    // the key script, one entry per token
};
// First thing in main: closed standard descriptors become /dev/null, SIGPIPE is ignored,
// SIGINT and SIGTERM only set a flag that every wait, poll and read looks at.
void InitDos();
// After the settings: the drives (InitDrives), the memory size, the printer and the key
// script.
void StartDos(const DosConfig& config);
