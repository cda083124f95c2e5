// The show's files as the program has them: the selection's search and walk over the DOS
// drives, AppendMark (MARKED$$.$$$) for the marks and a snapshot at every wait.
#include "driver/run.h"
#include "platform/dos/codes.h"
#include "platform/dos/exit.h"
#include "platform/dos/files.h"
#include "platform/dos/search.h"
#include "platform/video/png.h"

namespace {

constexpr int DiskWriteError = 101;

// Only a Run sets these as its files.
Run& ProgramRun(ShowRun& run) {
  return static_cast<Run&>(run);
}

bool Found(const ShowRun& run) {
  return static_cast<const Run&>(run).search.SearchCode == DosOk;
}

bool OpenFound(ShowRun& show, ByteFile& file, std::string& name, std::string& path) {
  const Search& s = ProgramRun(show).search;
  name = s.Found.Name;
  path = s.CurrentDir + "\\" + name;
  return OpenByteFile(path, file);
}

// Next file: the search goes on in this directory, then with /S in the next directories
// of the walk until one holds a match or the walk is finished.
void NextFound(ShowRun& show) {
  Run& run = ProgramRun(show);
  Search& s = run.search;
  s.SearchCode = SearchNext(s.State, s.Found);
  if (s.SearchCode != DosNoMoreEntries || !run.options.RecurseSubdirs) return;
  for (;;) {
    WalkNext(s);
    if (s.SearchCode != DosOk) return;
    SearchCurrentDir(s);
    if (s.SearchCode == DosOk) return;
  }
}

void MarkFound(ShowRun& run, const std::string& name) {
  AppendMark(ProgramRun(run), name);
}

void SnapshotAtWait(ShowRun& run) {
  WriteShowSnapshot(ProgramRun(run));
}

constexpr ShowFiles SelectedFiles = {Found, OpenFound, NextFound, MarkFound, SnapshotAtWait};

}  // namespace

Run::Run() {
  Files = &SelectedFiles;
}

void WriteShowSnapshot(Run& run) {
  if (run.Snapshots.empty()) return;
  char name[32];
  SnapshotName(++run.SnapshotCount, name, sizeof name);
  const std::string path = run.Snapshots + "/" + name;
  if (!WriteSnapshot(run.graph.screen, path.c_str())) IoError(DiskWriteError);
}
