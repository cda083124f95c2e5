/*
 * Builds a throwaway folder tree for each test, maps it as drive C and takes it down again,
 * whatever modes the test left on it. The helpers work on host paths below the root, so tests can
 * prepare and check files without the DOS calls under test. The two free functions run a check in
 * an unprivileged child and flatten a whole search into one string.
 */
#include "tests/platform/dos/tree.h"
#include "platform/dos/codes.h"
#include "platform/dos/search.h"
#include "platform/dos/start.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TempTree::TempTree() {
  char templ[] = "/tmp/glimro-dos-XXXXXX";
  char* made = mkdtemp(templ);
  char real[PATH_MAX];
  Root = made && realpath(made, real) ? real : "";
  // mkdtemp makes the folder for its owner only, and the user nobody must be able to enter it.
  chmod(Root.c_str(), 0755);
  Map();
}

TempTree::~TempTree() {
  std::error_code ec;
  std::filesystem::permissions(Root, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  // Each folder gets its mode back before the iterator descends into it; remove_all could not
  // empty a locked one.
  for (auto& e : std::filesystem::recursive_directory_iterator(
           Root, std::filesystem::directory_options::skip_permission_denied, ec)) {
    if (e.is_directory(ec) && !e.is_symlink(ec)) chmod(e.path().c_str(), 0755);
  }
  std::filesystem::remove_all(Root, ec);
}

std::string TempTree::Path(const std::string& rel) const {
  return rel.empty() ? Root : Root + "/" + rel;
}

void TempTree::Dir(const std::string& rel) const {
  mkdir(Path(rel).c_str(), 0755);
}

void TempTree::File(const std::string& rel, const std::string& bytes) const {
  std::ofstream(Path(rel), std::ios::binary) << bytes;
}

void TempTree::Link(const std::string& rel, const std::string& target) const {
  if (symlink(target.c_str(), Path(rel).c_str()) != 0) std::abort();
}

std::string TempTree::Read(const std::string& rel) const {
  std::ifstream in(Path(rel), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempTree::Exists(const std::string& rel) const {
  struct stat st {};
  return lstat(Path(rel).c_str(), &st) == 0;
}

void TempTree::Map() const {
  DosConfig c;
  c.Drives = {{'C', Root}};
  c.Printer = "|lp";
  StartDos(c);
}

bool AsNobody(int (*check)(const std::string& root), const std::string& root, int& result) {
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (geteuid() == 0) {
      const gid_t nogroup = 65534;
      const uid_t nobody = 65534;
      // Groups go first, since after giving up the root user the process may no longer change
      // them.
      if (setgroups(0, nullptr) != 0 || setresgid(nogroup, nogroup, nogroup) != 0 ||
          setresuid(nobody, nobody, nobody) != 0) {
        _exit(255);
      }
    }
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);  // a check may end with a report; its code is the result
    _exit(check(root));
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return false;
  result = WEXITSTATUS(status);
  // 255 is kept for a failed change of user, so a check must not return it.
  return result != 255;
}

std::string SearchAll(const std::string& pattern, uint8_t attr, int& code) {
  SearchState search;
  FoundEntry found;
  std::string out;
  code = SearchFirst(pattern, attr, search, found);
  // The loop ends with the code that stopped the search, so the caller is given the first one,
  // which tells whether anything matched.
  int first = code;
  while (code == DosOk) {
    if (!out.empty()) out += " ";
    out += found.Name + ":" + std::to_string(found.Attr);
    code = SearchNext(search, found);
  }
  code = first;
  return out;
}
