// Every input that ever made the fuzz target fail, kept in tests/corpus/, drawn again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/onepass.h"

TEST(FuzzCorpus, EveryKeptInputDrawsWithoutFault) {
  const std::filesystem::path dir = std::filesystem::path(GLIMRO_SOURCE_DIR) / "tests" / "corpus";
  int drawn = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().string());
    RunOnePass(bytes.data(), bytes.size());  // a fault here is caught by the sanitizers
    ++drawn;
  }
  if (drawn == 0) GTEST_SKIP() << "no fuzz input has failed yet: tests/corpus/ holds none";
}
