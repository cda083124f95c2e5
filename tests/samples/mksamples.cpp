// Writes the demo pictures into the folder given as the argument (samples/ when run from
// the source tree without one).
#include <cstdio>
#include <string>

#include "tests/support/samples.h"

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "samples";
  int status = 0;
  for (const DemoPicture& p : DemoPictures()) {
    std::string path = dir + "/" + p.Name;
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(p.Data.data(), 1, p.Data.size(), f) == p.Data.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
      std::fprintf(stderr, "mksamples: cannot write %s\n", path.c_str());
      status = 1;
      continue;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), p.Data.size());
  }
  return status;
}
