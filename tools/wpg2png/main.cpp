// wpg2png: converts WPG pictures to PNG files, each drawn exactly as the show draws it.
// Exit code 0 when every file was converted, 1 when some failed, 2 for a usage error.
// The options are one table, read by the parser and by the usage text alike.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/wpg2png/convert.h"

namespace {

constexpr int ProgressAbove = 20;  // more files than this show a progress line on a terminal
const std::string Stream = "-";    // an input of standard input, an output of standard output

// A number of decimal digits at p, p moved past it; false when p holds no digit. Signs and
// spaces are not numbers here. A value past NumberCap is kept at NumberCap, which no range
// takes, so a long number cannot wrap into one.
constexpr int NumberCap = 1000000;
bool ReadNumber(const char*& p, int& value) {
  if (*p < '0' || *p > '9') return false;
  value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = std::min(value * 10 + (*p - '0'), NumberCap);
  return true;
}

// "WxH" with both sides in range.
bool ParseSize(const char* text, int& width, int& height) {
  const char* p = text;
  if (!ReadNumber(p, width) || *p != 'x') return false;
  ++p;
  if (!ReadNumber(p, height) || *p != '\0') return false;
  return width >= MinSvgaSide && width <= MaxSvgaSide && height >= MinSvgaSide &&
         height <= MaxSvgaSide;
}

// What the command line asks for.
struct Command {
  ConvertOptions Convert;
  std::string Output;  // -o: a folder, or "-"; empty: beside each input
  bool CaptionGiven = false;
  bool DisplayGiven = false;
  bool SizeGiven = false;
  bool Recursive = false;
  bool Verbose = false;
  int Thumbnail = 0;  // --thumbnail SIZE; 0: none
  bool Help = false;
  bool Version = false;
  std::vector<std::string> Operands;
};

// One option. Set is handed the option's value (nullptr for a flag, or when the value is
// missing) and returns the usage error, or "".
struct OptionRow {
  const char* Short;  // "-o", or nullptr
  const char* Long;   // "--output", or nullptr
  std::string Value;  // the value's name in the usage text; empty for a flag
  std::string Help;   // lines after the first start with '\n'
  std::string (*Set)(Command& c, const char* value);
};

// The options, in the order the usage text lists them. The adapters' names come from the
// kit's mode table.
const std::vector<OptionRow>& Options() {
  static const std::vector<OptionRow> rows = {
      {"-o", "--output", "DIR",
       "output folder, created when missing (default: beside\n"
       "each input); - writes the PNG to standard output",
       [](Command& c, const char* v) -> std::string {
         if (v == nullptr || *v == '\0') return "-o needs a folder";
         c.Output = v;
         return "";
       }},
      {nullptr, "--display", AdapterNames("|", "|"),
       std::string("the emulated adapter (default ") + AdapterName(ConvertOptions{}.Adapter) + ")",
       [](Command& c, const char* v) -> std::string {
         if (v == nullptr || !FindAdapter(v, c.Convert.Adapter))
           return "--display takes " + AdapterNames(", ", " or ");
         c.DisplayGiven = true;
         return "";
       }},
      {nullptr, "--palette", "", "load colour maps into the display palette (as /P)",
       [](Command& c, const char*) -> std::string {
         c.Convert.LoadPalette = true;
         return "";
       }},
      {nullptr, "--mono", "", "draw bitmap pixels in one colour (as /M)",
       [](Command& c, const char*) -> std::string {
         c.Convert.MonoBitmaps = true;
         return "";
       }},
      {nullptr, "--aspect", "", "scale the output to 4:3, as a monitor shows the screen",
       [](Command& c, const char*) -> std::string {
         c.Convert.Aspect = true;
         return "";
       }},
      {nullptr, "--caption", "TEXT", "draw TEXT where the viewer draws its caption",
       [](Command& c, const char* v) -> std::string {
         if (v == nullptr) return "--caption needs a text";
         c.Convert.Caption = v;
         c.CaptionGiven = true;
         return "";
       }},
      {nullptr, "--complete", "",
       "draw every record as its writer meant it, on a screen of\n"
       "square pixels and 256 colours (--display is then ignored;\n"
       "--palette, --mono and --aspect have no effect)",
       [](Command& c, const char*) -> std::string {
         c.Convert.Complete = true;
         return "";
       }},
      {nullptr, "--size", "WxH",
       "the complete screen's size, 64x64 to 8192x8192 (default\n"
       "640x480; needs --complete)",
       [](Command& c, const char* v) -> std::string {
         if (v == nullptr || !ParseSize(v, c.Convert.Width, c.Convert.Height))
           return "--size takes WxH, each from 64 to 8192";
         c.SizeGiven = true;
         return "";
       }},
      {nullptr, "--trim", "",
       "write only the picture's background rectangle or, for\n"
       "a picture with a bitmap, the screen below the caption\n"
       "rows; at the screen's own pixels",
       [](Command& c, const char*) -> std::string {
         c.Convert.Trim = true;
         return "";
       }},
      {nullptr, "--thumbnail", "SIZE",
       "write a thumbnail of IN as OUT, whatever their names:\n"
       "complete rendering, trimmed, SIZE pixels (" +
           std::to_string(MinThumbnail) + " to " + std::to_string(MaxThumbnail) +
           ") on\n"
           "its longer side, no thumbnail chunks (for file managers)",
       [](Command& c, const char* v) -> std::string {
         const char* p = v;
         if (p == nullptr || !ReadNumber(p, c.Thumbnail) || *p != '\0' ||
             c.Thumbnail < MinThumbnail || c.Thumbnail > MaxThumbnail)
           return "--thumbnail takes a size from " + std::to_string(MinThumbnail) + " to " +
                  std::to_string(MaxThumbnail);
         return "";
       }},
      {"-r", "--recursive", "",
       "convert every .wpg file in folder operands and their\n"
       "subfolders, mirrored under -o DIR (default: beside each)",
       [](Command& c, const char*) -> std::string {
         c.Recursive = true;
         return "";
       }},
      {"-v", "--verbose", "", "one line per file and a final count on standard error",
       [](Command& c, const char*) -> std::string {
         c.Verbose = true;
         return "";
       }},
      {"-h", "--help", "", "show this text",
       [](Command& c, const char*) -> std::string {
         c.Help = true;
         return "";
       }},
      {nullptr, "--version", "", "show the version",
       [](Command& c, const char*) -> std::string {
         c.Version = true;
         return "";
       }},
  };
  return rows;
}

const char* const UsageHead =
    "Usage: wpg2png [options] FILE...\n"
    "       wpg2png [options] IN OUT.png\n"
    "       wpg2png --thumbnail SIZE IN OUT\n"
    "Draws each WPG picture as the viewer does and writes it as a PNG file: FILE.wpg as\n"
    "FILE.png, or IN as OUT.png. - as FILE or IN reads standard input (with -o - or OUT.png).\n"
    "An option's value can also be given as --option=VALUE.\n";

void PrintUsage(FILE* to) {
  constexpr int Column = 31;  // the names' width; the help texts follow two spaces on
  std::fputs(UsageHead, to);
  for (const OptionRow& o : Options()) {
    std::string names;
    for (const char* name : {o.Short, o.Long}) {
      if (name == nullptr) continue;
      if (!names.empty()) names += ", ";
      names += name;
      if (!o.Value.empty()) names = names + " " + o.Value;
    }
    std::string help;
    for (const char h : o.Help) {
      help += h;
      if (h == '\n') help.append(Column + 4, ' ');
    }
    std::fprintf(to, "  %-*s  %s\n", Column, names.c_str(), help.c_str());
  }
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "wpg2png: %s\n", message.c_str());
  PrintUsage(stderr);
  return 2;
}

const OptionRow* FindOption(const std::string& name) {
  for (const OptionRow& o : Options()) {
    if ((o.Short && name == o.Short) || (o.Long && name == o.Long)) return &o;
  }
  return nullptr;
}

// Fills c from the arguments, up to --help or --version; the usage error, or "".
std::string Parse(int argc, char** argv, Command& c) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") {
      c.Operands.insert(c.Operands.end(), argv + i + 1, argv + argc);
      break;
    }
    if (a.size() < 2 || a[0] != '-') {
      c.Operands.push_back(a);
      continue;
    }
    const size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string name = a.substr(0, eq);
    const OptionRow* o = FindOption(name);
    if (o == nullptr) return "unknown option " + name;
    std::string attached;
    const char* value = nullptr;
    if (eq != std::string::npos) {
      if (o->Value.empty()) return name + " takes no value";
      attached = a.substr(eq + 1);
      value = attached.c_str();
    } else if (!o->Value.empty() && i + 1 < argc) {
      value = argv[++i];
    }
    const std::string error = o->Set(c, value);
    if (!error.empty()) return error;
    if (c.Help || c.Version) break;
  }
  return "";
}

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// Makes the folder and any missing folders above it; false with errno set when it cannot.
bool MakeFolder(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) {
    errno = EEXIST;
    return S_ISDIR(st.st_mode);
  }
  std::string partial;
  for (size_t i = 0; i <= dir.size(); ++i) {
    if (i == dir.size() || (dir[i] == '/' && i > 0)) {
      partial = dir.substr(0, i);
      if (stat(partial.c_str(), &st) != 0 && mkdir(partial.c_str(), 0777) != 0) return false;
    }
  }
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One input to convert, found on the command line or in a walked folder.
struct Job {
  std::string Input, Output;
  std::string Folder;  // made before Output is written; empty: none
  std::string Error;   // reported for Input in place of converting it
};

// The walk of -r: regular files whose names end in .wpg, in name order, folders entered
// where they come (symbolic links to folders are not followed, so a loop cannot form).
// rel is the folder's path below the operand, mirrored under -o DIR.
void Walk(const Command& c, const std::string& dir, const std::string& rel,
          std::vector<Job>& jobs) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) {
    jobs.push_back({dir, "", "", std::string("cannot read the folder: ") + std::strerror(errno)});
    return;
  }
  std::vector<std::string> names;
  while (const dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.push_back(e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  const std::string head = dir.back() == '/' ? dir : dir + "/";
  for (const std::string& name : names) {
    const std::string path = head + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      Walk(c, path, rel + name + "/", jobs);
      continue;
    }
    if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) || !EndsWith(name, ".wpg")) continue;
    ConvertOptions place;
    Job job{path, "", "", ""};
    if (!c.Output.empty()) {
      place.OutDir = c.Output.back() == '/' ? c.Output + rel : c.Output + "/" + rel;
      place.OutDir.pop_back();  // the slash that ends rel or the folder
      if (!rel.empty()) job.Folder = place.OutDir;
    }
    job.Output = OutputPath(place, path);
    jobs.push_back(job);
  }
}

// What to convert, in order, for a command line that passed the usage checks.
std::vector<Job> Jobs(const Command& c, bool single) {
  std::vector<Job> jobs;
  if (single) {
    Job job{c.Operands[0], c.Output.empty() ? c.Operands[1] : Stream, "", ""};
    if (job.Input != Stream && IsFolder(job.Input))
      job.Error = "is a folder (use -r, with -o DIR or none, to convert the pictures in it)";
    jobs.push_back(job);
    return jobs;
  }
  for (const std::string& input : c.Operands) {
    if (!IsFolder(input)) {
      jobs.push_back({input, OutputPath(c.Convert, input), "", ""});
    } else if (!c.Recursive) {
      jobs.push_back({input, "", "", "is a folder (use -r to convert the pictures in it)"});
    } else {
      Walk(c, input, "", jobs);
    }
  }
  return jobs;
}

// Standard input read to its end; false with the system's reason.
bool ReadAll(int fd, std::vector<uint8_t>& bytes, std::string& reason) {
  uint8_t block[65536];
  for (;;) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n > 0) {
      bytes.insert(bytes.end(), block, block + n);
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      reason = std::strerror(errno);
      return false;
    }
  }
}

const char* Shown(const std::string& name, const char* stream) {
  return name == Stream ? stream : name.c_str();
}

// Converts one job; false with the reason when it fails.
bool RunJob(Converter& converter, const Job& job, std::set<std::string>& taken,
            std::string& reason) {
  if (!job.Error.empty()) {
    reason = job.Error;
    return false;
  }
  // "A.WPG", "./A.WPG" and "A.wpg" all name A.png: the later ones are refused, whether or
  // not the first was converted, so a run's outputs never depend on which files draw.
  if (job.Output != Stream &&
      !taken.insert(std::filesystem::path(job.Output).lexically_normal().string()).second) {
    reason = "an earlier input has the same output " + job.Output;
    return false;
  }
  if (!job.Folder.empty() && !MakeFolder(job.Folder)) {
    reason = "cannot create the folder " + job.Folder + ": " + std::strerror(errno);
    return false;
  }
  if (job.Input != Stream) return ConvertFile(converter, job.Input, job.Output, reason);
  std::vector<uint8_t> bytes;
  return ReadAll(STDIN_FILENO, bytes, reason) &&
         DrawBytes(converter, bytes.data(), bytes.size(), reason) &&
         WritePicture(converter, job.Output, reason);
}

// --thumbnail SIZE IN OUT: the screen is chosen from the picture's Start record before it
// is taken, so the first bytes are read first (all of standard input, for "-").
int Thumbnail(const Command& c) {
  if (c.Operands.size() != 2)
    return UsageError("--thumbnail takes exactly two operands, IN and OUT");
  if (!c.Output.empty() || c.Recursive || c.SizeGiven || c.CaptionGiven || c.Convert.Aspect ||
      c.Convert.Trim)
    return UsageError(
        "--thumbnail cannot be used with -o, -r, --size, --caption, --aspect or --trim");
  const std::string& input = c.Operands[0];
  const std::string& output = c.Operands[1];
  std::vector<uint8_t> bytes;
  std::string reason;
  if (input == Stream) {
    if (!ReadAll(STDIN_FILENO, bytes, reason)) {
      std::fprintf(stderr, "wpg2png: standard input: %s\n", reason.c_str());
      return 1;
    }
  } else if (const int fd = open(input.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0) {
    // The head alone: the file is opened again to be drawn, which reports what is wrong.
    bytes.resize(64);
    const ssize_t n = pread(fd, bytes.data(), bytes.size(), 0);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    close(fd);
  }
  ConvertOptions options;
  options.Complete = true;
  options.Trim = true;
  options.Width = options.Height = ThumbnailSide(bytes.data(), bytes.size(), c.Thumbnail);
  Converter& converter = *new Converter;  // never freed: the process ends after it
  StartConverter(converter, options);
  const bool ok = input == Stream ? DrawBytes(converter, bytes.data(), bytes.size(), reason) &&
                                        WritePicture(converter, output, reason)
                                  : ConvertFile(converter, input, output, reason);
  if (ok) return 0;
  std::fprintf(stderr, "wpg2png: %s: %s\n", Shown(input, "standard input"), reason.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Command c;
  const std::string error = Parse(argc, argv, c);
  if (!error.empty()) return UsageError(error);
  if (c.Help) {
    PrintUsage(stdout);
    return 0;
  }
  if (c.Version) {
    std::puts("wpg2png 3.5");
    return 0;
  }
  if (c.Thumbnail > 0) return Thumbnail(c);
  const std::vector<std::string>& in = c.Operands;
  if (in.empty()) return UsageError("no input files");
  if (c.Convert.Trim && c.Convert.Aspect) return UsageError("--trim cannot be used with --aspect");
  if (c.Convert.Trim && c.CaptionGiven) return UsageError("--trim cannot be used with --caption");
  if (c.SizeGiven && !c.Convert.Complete) return UsageError("--size needs --complete");
  if (c.DisplayGiven && c.Convert.Complete)
    std::fputs("wpg2png: --display is ignored with --complete\n", stderr);
  // One output file: -o - (standard output), or IN OUT.png.
  const bool toStream = c.Output == Stream;
  const bool inOut = c.Output.empty() && in.size() == 2 && EndsWith(in[1], ".png");
  if (toStream && in.size() != 1) return UsageError("-o - takes exactly one input");
  if (!toStream && !inOut && std::find(in.begin(), in.end(), Stream) != in.end())
    return UsageError("- (standard input) needs -o - or an OUT.png operand");
  if (!toStream) c.Convert.OutDir = c.Output;
  if (!c.Convert.OutDir.empty() && !MakeFolder(c.Convert.OutDir)) {
    std::fprintf(stderr, "wpg2png: cannot create the folder %s: %s\n", c.Convert.OutDir.c_str(),
                 std::strerror(errno));
    return 2;
  }

  const std::vector<Job> jobs = Jobs(c, toStream || inOut);
  // Never freed: the process ends after the last file, and giving the blocks back would
  // only cost time.
  Converter& converter = *new Converter;
  StartConverter(converter, c.Convert);
  const bool progress = jobs.size() > ProgressAbove && isatty(STDERR_FILENO);
  std::set<std::string> taken;
  int failed = 0;
  for (size_t n = 0; n < jobs.size(); ++n) {
    const Job& job = jobs[n];
    const char* input = Shown(job.Input, "standard input");
    if (progress) std::fprintf(stderr, "\r\033[K%zu/%zu %s", n + 1, jobs.size(), input);
    std::string reason;
    const bool ok = RunJob(converter, job, taken, reason);
    if (progress && (!ok || c.Verbose)) std::fputs("\r\033[K", stderr);
    if (!ok) {
      std::fprintf(stderr, "wpg2png: %s: %s\n", input, reason.c_str());
      ++failed;
    } else if (c.Verbose) {
      std::fprintf(stderr, "wpg2png: %s -> %s\n", input, Shown(job.Output, "standard output"));
    }
  }
  if (progress) std::fputs("\r\033[K", stderr);
  if (c.Verbose) {
    std::fprintf(stderr, "wpg2png: %zu converted, %d failed\n",
                 jobs.size() - static_cast<size_t>(failed), failed);
  }
  return failed == 0 ? 0 : 1;
}
