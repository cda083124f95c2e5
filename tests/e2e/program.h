// Runs build/glimro as a process in a temporary tree: a clean environment with the given
// settings, a chosen standard input, and standard output and error captured.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/driver/tree.h"
#include "tests/support/wpgwriter.h"

struct Outcome {
  int Code = -1;  // exit code, or 128 + signal
  std::string Out, Err;
};

struct Launch {
  std::vector<std::string> Args = {};                         // parameters after the program
  std::vector<std::pair<std::string, std::string>> Env = {};  // GLIMRO_DRIVES and more
  std::string Input = "";                                     // standard input's bytes
  bool AsNobody = false;                                      // run unprivileged (setpriv)
  std::vector<std::string> Unset = {};                        // settings left out (GLIMRO_VIDEO)
};

inline Outcome RunGlimro(const TempTree& tree, const Launch& l) {
  const std::string in = tree.Host(".stdin"), out = tree.Host(".stdout"),
                    err = tree.Host(".stderr");
  std::ofstream(in, std::ios::binary) << l.Input;
  std::vector<std::string> argv;
  if (l.AsNobody) {
    argv = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  }
  argv.push_back(GLIMRO_BIN);
  argv.insert(argv.end(), l.Args.begin(), l.Args.end());
  std::vector<std::pair<std::string, std::string>> vars = {{"PATH", "/usr/bin:/bin"},
                                                           {"GLIMRO_VIDEO", "headless"},
                                                           {"GLIMRO_DRIVES", "C=" + tree.Root()}};
  for (const auto& [k, v] : l.Env) {
    bool replaced = false;
    for (auto& var : vars) {
      if (var.first == k) var.second = v, replaced = true;
    }
    if (!replaced) vars.emplace_back(k, v);
  }
  std::vector<std::string> env;
  for (const auto& [k, v] : vars) {
    if (std::find(l.Unset.begin(), l.Unset.end(), k) == l.Unset.end()) env.push_back(k + "=" + v);
  }

  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> a, e;
    for (std::string& s : argv) a.push_back(s.data());
    for (std::string& s : env) e.push_back(s.data());
    a.push_back(nullptr);
    e.push_back(nullptr);
    const int fi = open(in.c_str(), O_RDONLY);
    const int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fi < 0 || fo < 0 || fe < 0 || chdir(tree.Root().c_str()) != 0) _exit(127);
    dup2(fi, 0);
    dup2(fo, 1);
    dup2(fe, 2);
    execve(a[0], a.data(), e.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome o;
  o.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.Out = tree.Read(".stdout");
  o.Err = tree.Read(".stderr");
  return o;
}

// text with {root} standing for the tree's folder and {bin} for the program.
inline std::string Placed(std::string text, const TempTree& tree) {
  for (const auto& [key, value] :
       {std::pair<std::string, std::string>{"{root}", tree.Root()}, {"{bin}", GLIMRO_BIN}}) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
      text.replace(at, key.size(), value);
      at += value.size();
    }
  }
  return text;
}

// The width and height in a PNG file's header; 0 x 0 when it is no PNG.
inline std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  return {word(16), word(20)};
}

inline const char* const kBanner =
    "\nGLIMRO.       Version 3.5      11-1-90\n"
    "Supports WP functions    1,2,5-9,11,14-16,20,24,25.\n\n";
inline const char* const kPrompt = "Enter file name (wildcards ok, enter for ";
inline const char* const kFileQuestion =
    "Enter file or device (files will be overwritten) [enter=PRN]: ";

// The marked list as the console shows it: the heading, the names and the question.
inline std::string Listed(const std::vector<std::string>& names) {
  std::string s = "You have marked the following files: \n";
  for (const std::string& n : names) s += n + "\n";
  return s + "Do you wish to print this list? Yes (No)\b\b\b\b\b\b\b\b\n";
}

// Names as lines of a text file: each ended by carriage return and line feed.
inline std::string Lines(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += n + "\r\n";
  return s;
}

// A picture with nothing in it but its End record.
inline Bytes Picture() {
  return WpgWriter(1000, 800).End().Data();
}
