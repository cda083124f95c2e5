// glimro_bench: the Google Benchmark cases, or with --write-pictures DIR the generated
// benchmark pictures written as files (for bench/compare-peers), and nothing else.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/pictures.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-pictures") == 0) {
    return WriteBenchPictures(argv[2]) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
