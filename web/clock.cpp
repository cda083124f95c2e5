// The clock and the waits in the browser: a wait yields to the browser in short sleeps (the
// module is suspended and resumed, so the page stays live and its keys come in), and
// answers what the page asked for meanwhile.
#include <emscripten.h>

#include <ctime>

#include "platform/dos/keyboard.h"
#include "web/web.h"

namespace {

constexpr int StepMs = 10;

}  // namespace

void YieldToPage(int milliseconds) {
  emscripten_sleep(static_cast<unsigned>(milliseconds));
}

int32_t SecondsOfDay() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

void SleepStep() {
  ServePage();
  YieldToPage(StepMs);
}

void Pause(int milliseconds) {
  YieldToPage(milliseconds);
}

void DisableBlink() {}
