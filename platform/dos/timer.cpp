// The clock and the waits. Every wait sleeps in short steps and looks at the signal flag
// after each, so Ctrl-C and SIGTERM end the program within one step.
#include <ctime>

#include "platform/dos/keyboard.h"
#include "platform/dos/state.h"

namespace {

constexpr int StepMs = 10;

void SleepMs(int ms) {
  timespec t{ms / 1000, static_cast<long>(ms % 1000) * 1000000};
  nanosleep(&t, nullptr);  // a signal cuts it short, which is what we want
}

}  // namespace

int32_t SecondsOfDay() {
  if (Keys().Clock) return Keys().Clock();
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

void SleepStep() {
  CheckSignals();
  SleepMs(StepMs);
  CheckSignals();
}

void Pause(int milliseconds) {
  int64_t end = MonotonicNs() + static_cast<int64_t>(milliseconds) * 1000000;
  CheckSignals();
  while (true) {
    int64_t left = (end - MonotonicNs()) / 1000000;
    if (left <= 0) break;
    SleepMs(left < StepMs ? static_cast<int>(left) : StepMs);
    CheckSignals();
    RefreshConsole();  // the console's window stays drawn and takes its events
  }
}

// Bright backgrounds instead of blinking are all the emulated screen knows.
void DisableBlink() {}
