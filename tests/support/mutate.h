// The randomized runs' shared pieces: odd fixtures to start from, a mutator of picture
// bytes, and a guard that ends the test program when one input takes too long.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "tests/support/wpgwriter.h"

// The demo pictures and a few fixtures with lying lengths, huge counts, a missing End
// record and a picture of no size.
std::vector<Bytes> MutationSeeds();

// One to eight edits of seed: bit flips, interesting bytes, random bytes, a cut, an
// insertion, a copied chunk. The 16-byte file header stays valid unless headerToo, when
// one edit in twenty may land on it.
Bytes Mutate(const Bytes& seed, std::mt19937& rng, bool headerToo);

// Arms an alarm for each input; when it rings, the named round is reported and the test
// program aborts. Disarmed by Clear and when it goes out of scope.
class HangGuard {
 public:
  HangGuard(const char* run, unsigned seconds);
  ~HangGuard();
  void Arm(int round);
  void Clear();

 private:
  std::string run_;
  unsigned seconds_;
};
