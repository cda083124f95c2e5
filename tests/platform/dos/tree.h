// Test helpers of the DOS services: a fresh temporary folder tree mapped as drive C, and
// running a check as an unprivileged user (root ignores file modes).
#pragma once

#include <cstdint>
#include <string>

class TempTree {
 public:
  TempTree();  // a new empty folder, readable by everyone, mapped as C
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  std::string Path(const std::string& rel) const;  // host path of rel below the root
  void Dir(const std::string& rel) const;
  void File(const std::string& rel, const std::string& bytes = "") const;
  void Link(const std::string& rel, const std::string& target) const;
  std::string Read(const std::string& rel) const;
  bool Exists(const std::string& rel) const;
  // Maps the drives again (C is the tree) after a change of the working directory.
  void Map() const;

  std::string Root;
};

// Runs check as the user nobody when running as root; returns false when that cannot be
// done (the caller skips). check's result is the child's exit code.
bool AsNobody(int (*check)(const std::string& root), const std::string& root, int& result);

// The names a search yields, joined by blanks, with the attributes of each ("A.WPG:0").
std::string SearchAll(const std::string& pattern, uint8_t attr, int& code);
