// The keyboard, the clock and the waits of the show in the browser: keys are the page's
// key presses, a wait yields to the browser in short sleeps (the module is suspended and
// resumed, so the page stays live), and input never ends while the page is open.
#include <emscripten.h>

#include <cerrno>
#include <ctime>

#include "platform/dos/dos.h"
#include "web/page.h"
#include "web/web.h"

namespace {

constexpr int StepMs = 10;
constexpr int QueueSize = 64;

// Lives for the run: codes taken from the page and not yet from the show.
struct KeyQueue {
  uint8_t Codes[QueueSize] = {};
  int Head = 0;
  int Count = 0;
};

KeyQueue& Queue() {
  static KeyQueue queue;
  return queue;
}

void TakeFromPage() {
  KeyQueue& q = Queue();
  for (int code = PageNextKey(); code >= 0 && q.Count < QueueSize; code = PageNextKey()) {
    q.Codes[(q.Head + q.Count++) % QueueSize] = static_cast<uint8_t>(code);
  }
}

}  // namespace

void YieldToPage(int milliseconds) {
  emscripten_sleep(static_cast<unsigned>(milliseconds));
}

bool KeyWaiting() {
  TakeFromPage();
  return Queue().Count > 0;
}

uint8_t GetKey() {
  while (!KeyWaiting()) SleepStep();
  KeyQueue& q = Queue();
  const uint8_t code = q.Codes[q.Head];
  q.Head = (q.Head + 1) % QueueSize;
  --q.Count;
  return code;
}

void TypeScriptedKey() {}

bool NoMoreKeys() {
  return false;
}

void EndNoMoreKeys() {
  emscripten_force_exit(124);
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

// A file held in memory has no read errors and the page sends no signals; these are what
// the byte files of the DOS layer call.
void CheckSignals() {}

int IoCode(int, bool) {
  return 100;
}

void IoError(int code) {
  emscripten_force_exit(code);
}
