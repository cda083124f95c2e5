// The start of the DOS services: the drives, the memory, the printer and the key script the
// driver hands over.
#include "platform/dos/start.h"
#include "platform/dos/drives.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/memory.h"
#include "platform/dos/state.h"

void StartDos(const DosConfig& config) {
  InitDrives(config.Drives);
  SetFreeMemory(config.Memory);
  Dos().Printer = config.Printer;
  SetKeyScript(config.HasKeys, config.Keys);
}
