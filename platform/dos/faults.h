// Faults that tests inject into the DOS services, so that the paths a real failure takes
// can be run on purpose. Test-only: the program never sets them, and with the defaults no
// fault is injected.
#pragma once

struct DosFaults {
  int FailReadAfter = -1;     // block reads that succeed before each later one is a read error
  int RefuseAllocAfter = -1;  // memory requests granted before each later one is refused
};
DosFaults& Faults();  // the run's faults; -1 in a field: that fault is off
