// The file selection and the show's walk over a generated tree of 2,000 folders and 50,000
// files (20 folders, 9 in each, 10 in each of those; 25 pictures in every folder), and
// 3,000 pictures opened one by one in one folder. The folders' times are set an hour back,
// as those of a tree that was not just written, so their listings may be kept. Only the
// directory services are timed: the files are empty and nothing is drawn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "driver/select.h"
#include "platform/dos/codes.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"

namespace {

namespace fs = std::filesystem;

constexpr int Top = 20, Middle = 9, Bottom = 10, PicturesPerFolder = 25;
constexpr int Folders = Top + Top * Middle + Top * Middle * Bottom;
constexpr int WideFolder = 3000;

void Pictures(const fs::path& dir, int n) {
  fs::create_directories(dir);
  for (int i = 0; i < n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%04d.WPG", i);
    std::fclose(std::fopen((dir / name).c_str(), "w"));
  }
}

// Every folder's times an hour back, the files' own left alone.
void Settle(const fs::path& root) {
  timespec old[2];
  clock_gettime(CLOCK_REALTIME, &old[0]);
  old[0].tv_sec -= 3600;
  old[1] = old[0];
  utimensat(AT_FDCWD, root.c_str(), old, 0);
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_directory()) utimensat(AT_FDCWD, e.path().c_str(), old, 0);
  }
}

// The tree, made once for the run and removed at its end; drive C is mapped to it.
const fs::path& Tree() {
  static const fs::path root = [] {
    char name[] = "/tmp/glimro-walk-XXXXXX";
    const fs::path r = mkdtemp(name);
    for (int t = 0; t < Top; ++t) {
      const fs::path a = r / "TREE" / ("T" + std::to_string(t));
      Pictures(a, PicturesPerFolder);
      for (int m = 0; m < Middle; ++m) {
        const fs::path b = a / ("M" + std::to_string(m));
        Pictures(b, PicturesPerFolder);
        for (int k = 0; k < Bottom; ++k) Pictures(b / ("B" + std::to_string(k)), PicturesPerFolder);
      }
    }
    Pictures(r / "WIDE", WideFolder);
    Settle(r);
    // Kept apart from root, which is gone by the time the exit handlers run.
    static const std::string* removed = new std::string(r.string());
    std::atexit([] { fs::remove_all(*removed); });
    return r;
  }();
  InitDrives({{'C', root.string()}});
  return root;
}

// The selection finds nothing: the whole tree is walked, each folder listed and searched.
void BM_SelectionWalkFindingNothing(benchmark::State& state) {
  Tree();
  Options options;
  options.RecurseSubdirs = true;
  for (auto _ : state) {
    Search s;
    std::string message;
    if (SelectFiles("C:\\TREE\\*.XYZ", "", options, s, message)) state.SkipWithError("found");
    benchmark::DoNotOptimize(s.Looked.Folders);
  }
  state.counters["folders"] = benchmark::Counter(static_cast<double>(state.iterations()) * Folders,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SelectionWalkFindingNothing)->Unit(benchmark::kMillisecond);

// The show's road through the tree: every picture found, opened by its DOS path and closed,
// then the next one, walking into the next folder when one is done.
void BM_ShowWalkOpeningEveryPicture(benchmark::State& state) {
  Tree();
  Options options;
  options.RecurseSubdirs = true;
  int64_t opened = 0;
  for (auto _ : state) {
    Search s;
    std::string message;
    if (!SelectFiles("C:\\TREE", "", options, s, message)) state.SkipWithError(message.c_str());
    while (s.SearchCode == DosOk) {
      ByteFile file;
      if (OpenByteFile(s.CurrentDir + "\\" + s.Found.Name, file)) ++opened;
      CloseByteFile(file);
      s.SearchCode = SearchNext(s.State, s.Found);
      while (s.SearchCode == DosNoMoreEntries) {
        WalkNext(s);
        if (s.SearchCode != DosOk) break;
        SearchCurrentDir(s);
      }
    }
  }
  if (opened != static_cast<int64_t>(state.iterations()) * Folders * PicturesPerFolder) {
    state.SkipWithError("not every picture was opened");
  }
  state.counters["pictures"] =
      benchmark::Counter(static_cast<double>(opened), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShowWalkOpeningEveryPicture)->Unit(benchmark::kMillisecond);

// One open in a folder of 3,000 pictures, as the show opens each of them in turn.
void BM_OpenInAWideFolder(benchmark::State& state) {
  Tree();
  int i = 0;
  for (auto _ : state) {
    char name[32];
    std::snprintf(name, sizeof name, "C:\\WIDE\\P%04d.WPG", i++ % WideFolder);
    ByteFile file;
    if (!OpenByteFile(name, file)) state.SkipWithError("not opened");
    CloseByteFile(file);
  }
}
BENCHMARK(BM_OpenInAWideFolder)->Unit(benchmark::kMicrosecond);

}  // namespace
