// The start of the DOS services: the drives, the memory, the printer and the key script the
// driver hands over.
#include "platform/dos/state.h"

void StartDos(const DosConfig& config) {
  InitDrives(config.Drives);
  SetFreeMemory(config.Memory);
  Dos().Printer = config.Printer;
  SetKeyScript(config.HasKeys, config.Keys);
}
