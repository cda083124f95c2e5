// A bounded randomized run: the demo pictures and a few odd fixtures, mutated with a fixed
// seed and drawn in-process on the headless VGA device. Nothing may crash, hang or read
// outside a buffer (the sanitizer build checks the last); every pass must end for one of
// its three reasons. An alarm ends the program if one input takes 10 s.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/complete.h"
#include "tests/support/harness.h"
#include "tests/support/mutate.h"
#include "tests/support/samples.h"

namespace {

constexpr int Rounds = 3000;
constexpr unsigned HangSeconds = 10;

TEST(RandomRun, MutatedPicturesDrawSafely) {
  HangGuard guard("random run", HangSeconds);
  const std::vector<Bytes> seeds = MutationSeeds();
  std::mt19937 rng(20261220);
  // Two buffer sizes: the usual block, and one small enough for refills and partial headers
  // at the block's end in the look-ahead.
  TestPicture big(Adapter::Vga, 40000), small(Adapter::Vga, 4096);
  for (int round = 0; round < Rounds; ++round) {
    Bytes input = Mutate(seeds[round % seeds.size()], rng, false);
    TestPicture& t = round % 5 == 4 ? small : big;
    guard.Arm(round);
    t.Load(input);
    int key = round % 10 == 9 ? 1 + static_cast<int>(rng() % 50) : 0;
    for (int pass = 0; pass < (round % 4 == 0 ? 2 : 1); ++pass) {
      ScriptKeyAt(key);
      if (!t.Draw()) continue;
      const Reader& r = t.reader;
      ASSERT_LT(r.ReadPos, r.BufferSize) << "round " << round;
      ASSERT_TRUE(r.RecordType == 16 || r.ReadPos > r.BytesInBuffer || (key && KeyPolls() >= key))
          << "round " << round;
    }
    guard.Clear();
  }
}

// The same for complete rendering, from seeds that hold its record types as well.
TEST(RandomRun, MutatedPicturesDrawSafelyInCompleteRendering) {
  HangGuard guard("random complete run", HangSeconds);
  std::vector<Bytes> seeds = MutationSeeds();
  seeds.push_back(EveryCompleteRecord());
  seeds.push_back(EveryCompleteRecord());
  std::mt19937 rng(20261221);
  CompletePicture t;
  for (int round = 0; round < Rounds; ++round) {
    Bytes input = Mutate(seeds[round % seeds.size()], rng, false);
    guard.Arm(round);
    t.picture.Load(input);
    const int key = round % 10 == 9 ? 1 + static_cast<int>(rng() % 50) : 0;
    ScriptKeyAt(key);
    if (t.picture.Draw()) {
      const Reader& r = t.picture.reader;
      ASSERT_LT(r.ReadPos, r.BufferSize) << "round " << round;
      ASSERT_TRUE(r.RecordType == 16 || PastData(r) || (key && KeyPolls() >= key))
          << "round " << round;
    }
    guard.Clear();
  }
}

}  // namespace
