// glimro_pairs: times two command sequences in paired, alternating runs, for
// bench/compare-peers. Each run of a side starts its steps one after the other (no shell)
// and takes the wall time from the first start to the last exit; a pair runs both sides,
// A first in even pairs and B first in odd ones, so a change of the machine's load falls
// on both. Prints the median time of A and of B in milliseconds and the median of the
// pairs' ratios B / A.
//
// Usage: glimro_pairs RUNS WARMUPS A-STEPS -- B-STEPS
// A side's steps are separated by ";"; a step is a program and its arguments, with
// "> FILE" at its end to send its standard output to FILE. "-x FILE" before a side's first
// step names a file removed before each of its runs, untimed, so that every run writes its
// outputs anew. Exit 1 when a step fails.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Step {
  std::vector<std::string> Args;
  std::string Out;  // standard output goes here when not empty
};
struct Side {
  std::vector<std::string> Remove;  // removed before each run
  std::vector<Step> Steps;
};

// One side from argv[at] up to the next "--" (or the end).
Side ReadSide(int argc, char** argv, int& at) {
  Side side;
  for (; at + 1 < argc && std::string(argv[at]) == "-x"; at += 2)
    side.Remove.push_back(argv[at + 1]);
  std::vector<Step>& steps = side.Steps;
  steps.emplace_back();
  for (; at < argc && std::string(argv[at]) != "--"; ++at) {
    const std::string a = argv[at];
    if (a == ";") {
      steps.emplace_back();
    } else if (a == ">" && at + 1 < argc) {
      steps.back().Out = argv[++at];
    } else {
      steps.back().Args.push_back(a);
    }
  }
  return side;
}

bool RunStep(const Step& step) {
  std::vector<char*> argv;
  for (const std::string& a : step.Args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!step.Out.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, step.Out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One run of a side in milliseconds; negative when a step failed.
double RunSide(const Side& side) {
  for (const std::string& path : side.Remove) unlink(path.c_str());
  const auto start = std::chrono::steady_clock::now();
  for (const Step& step : side.Steps) {
    if (!RunStep(step)) return -1;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("Usage: glimro_pairs RUNS WARMUPS A-STEPS -- B-STEPS\n", stderr);
    return 2;
  }
  const int runs = std::atoi(argv[1]), warmups = std::atoi(argv[2]);
  int at = 3;
  const Side a = ReadSide(argc, argv, at);
  ++at;
  const Side b = ReadSide(argc, argv, at);
  if (runs < 1 || a.Steps[0].Args.empty() || b.Steps[0].Args.empty()) {
    std::fputs("glimro_pairs: needs RUNS >= 1 and two sides\n", stderr);
    return 2;
  }
  std::vector<double> ta, tb, ratios;
  for (int i = 0; i < warmups + runs; ++i) {
    double x, y;
    if (i % 2 == 0) {
      x = RunSide(a);
      y = RunSide(b);
    } else {
      y = RunSide(b);
      x = RunSide(a);
    }
    if (x < 0 || y < 0) {
      std::fprintf(stderr, "glimro_pairs: a step of side %s failed\n", x < 0 ? "A" : "B");
      return 1;
    }
    if (i < warmups) continue;
    ta.push_back(x);
    tb.push_back(y);
    ratios.push_back(y / x);
  }
  std::printf("%.3f %.3f %.2f\n", Median(ta), Median(tb), Median(ratios));
  return 0;
}
