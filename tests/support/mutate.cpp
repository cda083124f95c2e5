// The randomized runs' seeds, mutator and hang guard.
#include "tests/support/mutate.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "tests/support/samples.h"

namespace {

// Arm formats this before setting the alarm, so the signal handler only has to write it; snprintf
// is not async-signal-safe.
char HangMessage[128] = "random run: an input took too long\n";

void OnHang(int) {
  ssize_t n = write(STDERR_FILENO, HangMessage, sizeof HangMessage - 1);
  (void)n;
  std::abort();
}

}  // namespace

std::vector<Bytes> MutationSeeds() {
  std::vector<Bytes> seeds;
  for (const DemoPicture& p : DemoPictures()) seeds.push_back(p.Data);
  // The count claims 65535 points, but the data holds just one.
  seeds.push_back(WpgWriter(9600, 7200).Record(6, Words({65535, 1, 1}), 6).Data());
  seeds.push_back(WpgWriter(9600, 7200).Record(8, Words({65535, 9000, 9000, 0, 0})).Data());
  seeds.push_back(WpgWriter(0, 0).Record(25, Cat({{1}, Words({65535})}), 0x7FFFFFFF).End().Data());
  seeds.push_back(WpgWriter(1, 1).Record(11, Words({65535, 65535, 8, 0, 0, 0x00FF})).Data());
  seeds.push_back(WpgWriter(100, 65535).Record(24, Words({0, 0, 0, 65535, 1, 1})).Data());
  seeds.push_back(
      WpgWriter(9600, 7200).Record(14, Words({250, 65535})).Record(26, Text("x"), 900).Data());
  seeds.push_back(WpgWriter(9600, 7200).Record(26, Text("x"), 0x7FFFFFFF).End().Data());
  // The header alone: Mutate returns this seed unchanged, since its loop needs more than 16 bytes.
  seeds.push_back(Bytes(WpgFileHeader, WpgFileHeader + 16));
  return seeds;
}

Bytes Mutate(const Bytes& seed, std::mt19937& rng, bool headerToo) {
  Bytes b = seed;
  // Gives 0 to n - 1. n must be at least 1, because 0 - 1 would wrap to the largest size_t.
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const uint8_t interesting[] = {0x00, 0x01, 0x0F, 0x10, 0x7F, 0x80, 0xFE, 0xFF, 0x0B, 0x14, 0x19};
  const int edits = 1 + static_cast<int>(pick(8));
  // The size is tested again before each edit, as a cut may leave only the header; this also keeps
  // the arguments of pick above zero.
  for (int e = 0; e < edits && b.size() > 16; ++e) {
    // With low at 0 the edit may still land past the header, because the position is drawn from
    // all the bytes.
    const size_t low = headerToo && pick(20) == 0 ? 0 : 16;
    const size_t at = low + pick(b.size() - low);
    switch (pick(6)) {
      case 0:
        b[at] ^= static_cast<uint8_t>(1 << pick(8));
        break;
      case 1:
        b[at] = interesting[pick(sizeof interesting)];
        break;
      case 2:
        b[at] = static_cast<uint8_t>(rng());
        break;
      case 3:
        // Keeps the first at bytes: a cut at 16 leaves the bare header and ends the loop.
        b.resize(at);
        break;
      case 4:
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), 1 + pick(32),
                 static_cast<uint8_t>(rng()));
        break;
      default: {
        // The chunk comes from behind the header and stops at the end: with 20 bytes and from at
        // 18, n is at most 2. It is copied out first because a vector may not insert a range of
        // itself.
        const size_t from = 16 + pick(b.size() - 16);
        const size_t n = std::min<size_t>(1 + pick(64), b.size() - from);
        const Bytes chunk(b.begin() + static_cast<std::ptrdiff_t>(from),
                          b.begin() + static_cast<std::ptrdiff_t>(from + n));
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
      }
    }
  }
  return b;
}

// The SIGALRM handler is process-wide and stays installed after the guard is gone; only the
// pending alarm is cancelled.
HangGuard::HangGuard(const char* run, unsigned seconds) : run_(run), seconds_(seconds) {
  struct sigaction action = {};
  action.sa_handler = OnHang;
  sigaction(SIGALRM, &action, nullptr);
}

HangGuard::~HangGuard() {
  Clear();
}

void HangGuard::Arm(int round) {
  std::snprintf(HangMessage, sizeof HangMessage, "%s: round %d took too long\n", run_.c_str(),
                round);
  // A new alarm replaces the pending one, so each round gets the full time without a Clear between
  // rounds.
  alarm(seconds_);
}

void HangGuard::Clear() {
  alarm(0);
}
