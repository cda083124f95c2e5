// A bounded randomized run: the demo pictures and a few odd fixtures, mutated with a fixed
// seed and drawn in-process on the headless VGA device. Nothing may crash, hang or read
// outside a buffer (the sanitizer build checks the last); every pass must end for one of
// its three reasons. An alarm ends the program if one input takes 10 s.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "tests/support/harness.h"
#include "tests/support/samples.h"

namespace {

constexpr int Rounds = 3000;
constexpr unsigned HangSeconds = 10;

char hangMessage[96] = "random run: an input took too long\n";

void OnHang(int) {
  ssize_t n = write(STDERR_FILENO, hangMessage, sizeof hangMessage - 1);
  (void)n;
  std::abort();
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> seeds;
  for (const DemoPicture& p : DemoPictures()) seeds.push_back(p.Data);
  // Lengths that lie, huge counts, a missing End record and a 0 x 0 picture.
  seeds.push_back(WpgWriter(9600, 7200).Record(6, Words({65535, 1, 1}), 6).Data());
  seeds.push_back(WpgWriter(9600, 7200).Record(8, Words({65535, 9000, 9000, 0, 0})).Data());
  seeds.push_back(WpgWriter(0, 0).Record(25, Cat({{1}, Words({65535})}), 0x7FFFFFFF).End().Data());
  seeds.push_back(WpgWriter(1, 1).Record(11, Words({65535, 65535, 8, 0, 0, 0x00FF})).Data());
  seeds.push_back(WpgWriter(100, 65535).Record(24, Words({0, 0, 0, 65535, 1, 1})).Data());
  seeds.push_back(
      WpgWriter(9600, 7200).Record(14, Words({250, 65535})).Record(26, Text("x"), 900).Data());
  return seeds;
}

Bytes Mutate(const Bytes& seed, std::mt19937& rng) {
  Bytes b = seed;
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const uint8_t interesting[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, 0x0B, 0x10, 0x14, 0x19};
  int edits = 1 + static_cast<int>(pick(8));
  for (int e = 0; e < edits && b.size() > 16; ++e) {
    size_t at = 16 + pick(b.size() - 16);  // the file header stays valid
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
        b.resize(at);
        break;
      case 4:
        b.insert(b.begin() + at, 1 + pick(16), static_cast<uint8_t>(rng()));
        break;
      default: {
        size_t from = 16 + pick(b.size() - 16), n = 1 + pick(64);
        if (from + n > b.size()) n = b.size() - from;
        Bytes chunk(b.begin() + from, b.begin() + from + n);
        b.insert(b.begin() + at, chunk.begin(), chunk.end());
      }
    }
  }
  return b;
}

TEST(RandomRun, MutatedPicturesDrawSafely) {
  struct sigaction action = {};
  action.sa_handler = OnHang;
  sigaction(SIGALRM, &action, nullptr);
  const std::vector<Bytes> seeds = Seeds();
  std::mt19937 rng(20261220);
  // Two buffer sizes: the usual block, and one small enough for refills and partial headers
  // at the block's end in the look-ahead.
  TestPicture big(Adapter::Vga, 40000), small(Adapter::Vga, 4096);
  for (int round = 0; round < Rounds; ++round) {
    Bytes input = Mutate(seeds[round % seeds.size()], rng);
    TestPicture& t = round % 5 == 4 ? small : big;
    std::snprintf(hangMessage, sizeof hangMessage, "random run: round %d took too long\n", round);
    alarm(HangSeconds);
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
    alarm(0);
  }
}

}  // namespace
