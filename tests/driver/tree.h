// A temporary host folder for tests, mapped as drive C, with helpers to build a tree of
// directories and files in it. Removed when the object goes.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/drives.h"

class TempTree {
 public:
  TempTree() {
    char name[] = "/tmp/glimro-test-XXXXXX";
    root_ = mkdtemp(name);
  }
  ~TempTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& Root() const { return root_; }
  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }

  void Dir(const std::string& rel) const { std::filesystem::create_directories(Host(rel)); }
  void File(const std::string& rel, const std::vector<uint8_t>& bytes = {}) const {
    std::filesystem::create_directories(std::filesystem::path(Host(rel)).parent_path());
    std::ofstream out(Host(rel), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(Host(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(Host(rel)); }
  // A symbolic link at rel to target (relative to the link's folder, or absolute).
  void Link(const std::string& rel, const std::string& target) const {
    std::filesystem::create_symlink(target, Host(rel));
  }

  // Maps C to the folder and makes rel (a folder below it, "" for its root) the working
  // directory, so that it is C's current directory.
  void MapAsC(const std::string& rel = "") const {
    if (chdir(Host(rel).c_str()) != 0) std::abort();
    InitDrives({{'C', std::filesystem::canonical(root_).string()}});
  }

 private:
  std::string root_;
};
