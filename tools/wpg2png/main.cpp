// wpg2png: converts WPG pictures to PNG files, each drawn exactly as the show draws it.
// Exit code 0 when every file was converted, 1 when some failed, 2 for a usage error.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/wpg2png/convert.h"

namespace {

constexpr int ProgressAbove = 20;  // more files than this show a progress line on a terminal

// The adapters' names come from the kit's mode table.
std::string Usage() {
  return std::string(
             "Usage: wpg2png [options] FILE...\n"
             "Draws each WPG picture as the viewer does and writes it as a PNG file.\n"
             "  -o DIR                         output folder (created when missing; default: "
             "beside each input)\n"
             "  --display ") +
         AdapterNames("|", "|") + "  the emulated adapter (default " +
         AdapterName(ConvertOptions{}.Adapter) +
         ")\n"
         "  --palette                      load colour maps into the display palette (as /P)\n"
         "  --mono                         draw bitmap pixels in one colour (as /M)\n"
         "  --aspect                       scale the output to 4:3, as a monitor shows the screen\n"
         "  --caption TEXT                 draw TEXT where the viewer draws its caption\n"
         "  --help, --version\n";
}

int UsageError(const char* message) {
  std::fprintf(stderr, "wpg2png: %s\n%s", message, Usage().c_str());
  return 2;
}

bool MakeFolder(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::string partial;
  for (size_t i = 0; i <= dir.size(); ++i) {
    if (i == dir.size() || (dir[i] == '/' && i > 0)) {
      partial = dir.substr(0, i);
      if (stat(partial.c_str(), &st) != 0 && mkdir(partial.c_str(), 0777) != 0) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ConvertOptions options;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--help") {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    } else if (a == "--version") {
      std::puts("wpg2png 3.5");
      return 0;
    } else if (a == "-o") {
      if (!more) return UsageError("-o needs a folder");
      options.OutDir = argv[++i];
    } else if (a == "--display") {
      if (!more || !FindAdapter(argv[++i], options.Adapter)) {
        return UsageError(("--display takes " + AdapterNames(", ", " or ")).c_str());
      }
    } else if (a == "--palette") {
      options.LoadPalette = true;
    } else if (a == "--mono") {
      options.MonoBitmaps = true;
    } else if (a == "--aspect") {
      options.Aspect = true;
    } else if (a == "--caption") {
      if (!more) return UsageError("--caption needs a text");
      options.Caption = argv[++i];
    } else if (a == "--") {
      for (++i; i < argc; ++i) inputs.push_back(argv[i]);
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError(("unknown option " + a).c_str());
    } else {
      inputs.push_back(a);
    }
  }
  if (inputs.empty()) return UsageError("no input files");
  if (!options.OutDir.empty() && !MakeFolder(options.OutDir)) {
    std::fprintf(stderr, "wpg2png: cannot create the folder %s\n", options.OutDir.c_str());
    return 2;
  }

  Converter converter;
  StartConverter(converter, options);
  const bool progress = inputs.size() > ProgressAbove && isatty(STDERR_FILENO);
  std::set<std::string> taken;
  int failed = 0;
  for (size_t n = 0; n < inputs.size(); ++n) {
    const std::string& input = inputs[n];
    if (progress) std::fprintf(stderr, "\r\033[K%zu/%zu %s", n + 1, inputs.size(), input.c_str());
    const std::string output = OutputPath(options, input);
    std::string reason;
    bool ok;
    // "A.WPG", "./A.WPG" and "A.wpg" all name A.png: the later ones are refused, whether or
    // not the first was converted, so a run's outputs never depend on which files draw.
    if (!taken.insert(std::filesystem::path(output).lexically_normal().string()).second) {
      reason = "an earlier input has the same output " + output;
      ok = false;
    } else {
      ok = ConvertFile(converter, input, output, reason);
    }
    if (!ok) {
      if (progress) std::fputs("\r\033[K", stderr);
      std::fprintf(stderr, "wpg2png: %s: %s\n", input.c_str(), reason.c_str());
      ++failed;
    }
  }
  if (progress) std::fputs("\r\033[K", stderr);
  return failed == 0 ? 0 : 1;
}
