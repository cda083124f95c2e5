// wpg2png as a program and through its library: every sample drawn as the show draws it
// (the show's snapshot read back with libpng, below the caption), output names and
// collisions, bad inputs among good ones, usage errors, --aspect, the progress line on a
// terminal, peak memory over many files, and a bounded randomized run through DrawFile.
#include <png.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "platform/video/png.h"
#include "tests/e2e/program.h"
#include "tests/support/mutate.h"
#include "tests/support/rowname.h"
#include "tests/support/samples.h"
#include "tools/wpg2png/convert.h"

#if defined(__SANITIZE_ADDRESS__)
#define GLIMRO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLIMRO_ASAN 1
#endif
#endif

namespace {

const char* const kSamples[] = {"ALLTYPES.WPG", "BITMAPS.WPG", "COLORMAP.WPG",
                                "ELLIPSES.WPG", "FILLS.WPG",   "LINES.WPG",
                                "POLYGONS.WPG", "SHAPES.WPG",  "TEXT.WPG"};
constexpr int CaptionRows = 8;  // the show's caption line, in the 8 x 8 font

Bytes SampleBytes(const std::string& name) {
  std::ifstream in(std::string(GLIMRO_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct ToolOutcome {
  int Code = -1;  // exit code, or 128 + signal
  std::string Out, Err;
  long MaxRssKb = 0;  // the child's peak resident memory
};

// How wpg2png is run: standard input from a pipe fed with these bytes (else /dev/null),
// standard output to a file of our choice (else captured), standard error on a new terminal
// read until the program closes it (else captured).
struct ToolRun {
  const std::string* Stdin = nullptr;
  std::string StdoutTo = "";
  bool OnTerminal = false;
};

// Runs wpg2png in the tree's root.
ToolOutcome RunTool(const TempTree& tree, const std::vector<std::string>& args,
                    const ToolRun& how = {}) {
  std::vector<std::string> argv = {GLIMRO_WPG2PNG};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string out = how.StdoutTo.empty() ? tree.Host(".tool-out") : how.StdoutTo;
  const std::string err = tree.Host(".tool-err");
  int feed[2] = {-1, -1};
  if (how.Stdin && pipe(feed) != 0) return {};
  int master = -1;
  const pid_t pid = how.OnTerminal ? forkpty(&master, nullptr, nullptr, nullptr) : fork();
  if (pid == 0) {
    std::vector<char*> a;
    for (std::string& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    const int fi = how.Stdin ? feed[0] : open("/dev/null", O_RDONLY);
    const int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fe = how.OnTerminal ? 2 : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fi < 0 || fo < 0 || fe < 0 || chdir(tree.Root().c_str()) != 0) _exit(127);
    if (how.Stdin) close(feed[1]);
    dup2(fi, 0);
    dup2(fo, 1);
    dup2(fe, 2);
    execv(a[0], a.data());
    _exit(127);
  }
  if (how.Stdin) {
    // A program that ends without reading leaves the write to fail, not to signal us.
    close(feed[0]);
    void (*was)(int) = signal(SIGPIPE, SIG_IGN);
    for (size_t at = 0; at < how.Stdin->size();) {
      const ssize_t n = write(feed[1], how.Stdin->data() + at, how.Stdin->size() - at);
      if (n <= 0 && errno != EINTR) break;
      if (n > 0) at += static_cast<size_t>(n);
    }
    close(feed[1]);
    signal(SIGPIPE, was);
  }
  ToolOutcome o;
  if (how.OnTerminal) {
    char buf[4096];
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR);) {
      if (n > 0) o.Err.append(buf, static_cast<size_t>(n));
    }
    close(master);
  }
  int status = 0;
  struct rusage usage = {};
  wait4(pid, &status, 0, &usage);
  o.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.MaxRssKb = usage.ru_maxrss;
  if (how.StdoutTo.empty()) o.Out = tree.Read(".tool-out");
  if (!how.OnTerminal) o.Err = tree.Read(".tool-err");
  return o;
}

struct Png {
  uint32_t W = 0, H = 0;
  std::vector<uint8_t> Rgb;
  const uint8_t* Row(uint32_t y) const { return Rgb.data() + size_t{y} * W * 3; }
};

// A PNG file decoded to 8-bit RGB; 0 x 0 when it cannot be read.
Png ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Png p;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  p.Rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.Rgb.data(), 0, nullptr)) return Png{};
  p.W = image.width;
  p.H = image.height;
  return p;
}

// The first row from `from` on where the pictures differ, or -1 when none does.
int FirstRowApart(const Png& a, const Png& b, uint32_t from) {
  for (uint32_t y = from; y < a.H; ++y) {
    if (std::memcmp(a.Row(y), b.Row(y), size_t{a.W} * 3) != 0) return static_cast<int>(y);
  }
  return -1;
}

// The show's snapshots of every .WPG file in the tree's root, drawn with the given adapter
// and options (parameters after the file specification), by file name. Each file is
// marked, so the marked list tells which snapshot shows which file.
std::map<std::string, Png> ShowSnapshots(const TempTree& tree, const char* display,
                                         const std::vector<std::string>& options, size_t files) {
  const std::string snap = std::string("snap-") + display;
  std::vector<std::string> args = {"C:\\*.WPG", "/D-1"};
  args.insert(args.end(), options.begin(), options.end());
  std::string keys;
  for (size_t i = 0; i < files; ++i) keys += "M,";
  const Outcome o = RunGlimro(tree, {args,
                                     {{"GLIMRO_DISPLAY", display},
                                      {"GLIMRO_SNAPSHOTS", tree.Host(snap)},
                                      {"GLIMRO_KEYS", keys + "n"}}});
  EXPECT_EQ(o.Code, 0) << o.Err;
  std::map<std::string, Png> shots;
  const std::string head = "You have marked the following files: \n";
  size_t at = o.Out.find(head);
  if (at == std::string::npos) return shots;
  at += head.size();
  for (int n = 1; o.Out.compare(at, 3, "C:\\") == 0; ++n) {
    const size_t end = o.Out.find('\n', at);
    char name[16];
    SnapshotName(n, name, sizeof name);
    shots[o.Out.substr(at + 3, end - at - 3)] = ReadPng(tree.Host(snap + "/" + name));
    at = end + 1;
  }
  return shots;
}

struct MatchCase {
  const char* Name;
  const char* Display;
  std::vector<std::string> ToolOptions, ShowOptions;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.Name;
}

class SamplesMatchTheShow : public testing::TestWithParam<MatchCase> {};

// All samples in one run of wpg2png; each against a show of that file alone, so state
// carried from one file to the next would show too.
TEST_P(SamplesMatchTheShow, BelowTheCaption) {
  const MatchCase& c = GetParam();
  TempTree tree;
  std::vector<std::string> args = {"-o", "out", "--display", c.Display};
  args.insert(args.end(), c.ToolOptions.begin(), c.ToolOptions.end());
  for (const char* name : kSamples) {
    tree.File(name, SampleBytes(name));
    args.push_back(name);
  }
  const ToolOutcome o = RunTool(tree, args);
  ASSERT_EQ(o.Code, 0) << o.Err;
  EXPECT_EQ(o.Err, "");
  std::map<std::string, Png> shows =
      ShowSnapshots(tree, c.Display, c.ShowOptions, std::size(kSamples));
  ASSERT_EQ(shows.size(), std::size(kSamples));
  for (const char* name : kSamples) {
    const std::string base = std::string(name).substr(0, std::strlen(name) - 4);
    const Png tool = ReadPng(tree.Host("out/" + base + ".png"));
    const Png& show = shows[name];
    ASSERT_GT(show.H, uint32_t{CaptionRows}) << name;
    ASSERT_EQ(tool.W, show.W) << name;
    ASSERT_EQ(tool.H, show.H) << name;
    EXPECT_EQ(FirstRowApart(tool, show, CaptionRows), -1) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Wpg2png, SamplesMatchTheShow,
    testing::Values(MatchCase{"Vga", "vga", {}, {}}, MatchCase{"Ega", "ega", {}, {}},
                    MatchCase{"Cga", "cga", {}, {}}, MatchCase{"Herc", "herc", {}, {}},
                    MatchCase{"VgaMonoPalette", "vga", {"--mono", "--palette"}, {"/M", "/P"}},
                    MatchCase{"CgaMono", "cga", {"--mono"}, {"/M"}}),
    RowName);

// With the show's own caption text the whole screen is the same, caption row included.
TEST(Wpg2png, CaptionDrawnWhereTheShowDrawsIt) {
  TempTree tree;
  tree.File("SHAPES.WPG", SampleBytes("SHAPES.WPG"));
  const ToolOutcome o = RunTool(
      tree, {"--caption", "File: C:\\SHAPES.WPG Press a key for next, ESC to exit.", "SHAPES.WPG"});
  ASSERT_EQ(o.Code, 0) << o.Err;
  const Png tool = ReadPng(tree.Host("SHAPES.png"));
  const Png show = ShowSnapshots(tree, "vga", {}, 1)["SHAPES.WPG"];
  ASSERT_EQ(tool.H, show.H);
  EXPECT_EQ(FirstRowApart(tool, show, 0), -1);
  // Without the caption the top rows differ: the row check above starts where it matters.
  ASSERT_EQ(RunTool(tree, {"-o", "plain", "SHAPES.WPG"}).Code, 0);
  EXPECT_EQ(FirstRowApart(ReadPng(tree.Host("plain/SHAPES.png")), show, 0) / CaptionRows, 0);
}

struct NameCase {
  const char* Name;
  const char* Input;
  const char* OutDir;
  const char* Output;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.Name;
}

class OutputNames : public testing::TestWithParam<NameCase> {};

TEST_P(OutputNames, LastExtensionBecomesPng) {
  ConvertOptions options;
  options.OutDir = GetParam().OutDir;
  EXPECT_EQ(OutputPath(options, GetParam().Input), GetParam().Output);
}

const NameCase kNameCases[] = {
    {"UpperCaseExtension", "A.WPG", "", "A.png"},
    {"NoExtension", "NOTES", "", "NOTES.png"},
    {"CaseKept", "Clip.Wpg", "", "Clip.png"},
    {"OnlyTheLastExtension", "clip.art.wpg", "", "clip.art.png"},
    {"DotInTheFolderOnly", "pics.v2/NOTES", "", "pics.v2/NOTES.png"},
    {"BesideTheInput", "/tmp/x/B.WPG", "", "/tmp/x/B.png"},
    {"HiddenNameKeptWhole", "dir/.wpg", "", "dir/.wpg.png"},
    {"IntoTheOutputFolder", "a/b/C.WPG", "out/png", "out/png/C.png"},
    {"OutputFolderEndingInASlash", "C.WPG", "out/", "out/C.png"},
};
INSTANTIATE_TEST_SUITE_P(Wpg2png, OutputNames, testing::ValuesIn(kNameCases), RowName);

TEST(Wpg2png, WritesBesideInputsAndIntoNewFolders) {
  TempTree tree;
  tree.File("A.WPG", SampleBytes("SHAPES.WPG"));
  tree.File("NOTES", SampleBytes("TEXT.WPG"));
  tree.File("sub/x.y.wpg", SampleBytes("FILLS.WPG"));
  tree.File("A.png", {'o', 'l', 'd'});  // overwritten
  const ToolOutcome o = RunTool(tree, {"A.WPG", "NOTES", tree.Host("sub/x.y.wpg")});
  EXPECT_EQ(o.Code, 0) << o.Err;
  EXPECT_EQ(o.Err, "");
  for (const char* png : {"A.png", "NOTES.png", "sub/x.y.png"}) {
    EXPECT_EQ(PngSize(tree.Read(png)), std::make_pair(640u, 480u)) << png;
  }
  EXPECT_EQ(RunTool(tree, {"-o", "new/deep", "A.WPG"}).Code, 0);
  EXPECT_EQ(tree.Read("new/deep/A.png"), tree.Read("A.png"));
}

// A second input with a taken output name fails alone; the first one's picture stays.
TEST(Wpg2png, SameOutputNameIsAnErrorForTheLaterInput) {
  TempTree tree;
  tree.File("a/P.WPG", SampleBytes("SHAPES.WPG"));
  tree.File("b/P.WPG", SampleBytes("LINES.WPG"));
  tree.File("c/Q.WPG", SampleBytes("FILLS.WPG"));
  tree.File("Q.WPG", SampleBytes("SHAPES.WPG"));
  tree.File("Q.wpg", SampleBytes("LINES.WPG"));
  ToolOutcome o = RunTool(tree, {"-o", "out", "a/P.WPG", "b/P.WPG", "c/Q.WPG"});
  EXPECT_EQ(o.Code, 1);
  EXPECT_EQ(o.Err, "wpg2png: b/P.WPG: an earlier input has the same output out/P.png\n");
  EXPECT_TRUE(tree.Exists("out/Q.png"));
  ASSERT_EQ(RunTool(tree, {"-o", "alone", "a/P.WPG"}).Code, 0);
  EXPECT_EQ(tree.Read("out/P.png"), tree.Read("alone/P.png"));

  o = RunTool(tree, {"Q.WPG", "./Q.wpg"});
  EXPECT_EQ(o.Code, 1);
  EXPECT_EQ(o.Err, "wpg2png: ./Q.wpg: an earlier input has the same output ./Q.png\n");
  ASSERT_EQ(RunTool(tree, {"-o", "alone", "Q.WPG"}).Code, 0);
  EXPECT_EQ(tree.Read("Q.png"), tree.Read("alone/Q.png"));
}

// One line per bad input, in order, naming it and the reason; every other input is
// converted, corrupt picture data included (it is drawn as read).
TEST(Wpg2png, BadInputsAmongGoodOnes) {
  TempTree tree;
  tree.File("GOOD1.WPG", SampleBytes("SHAPES.WPG"));
  tree.File("NOTES.TXT", Text("hello, not a picture\n"));
  tree.File("SHORT.WPG", Bytes(WpgFileHeader, WpgFileHeader + 10));
  tree.File("NOSTART.WPG", WpgWriter::HeaderOnly().Record(14, Bytes(7, 0)).End().Data());
  tree.Dir("DIR.WPG");
  ASSERT_EQ(mkfifo(tree.Host("PIPE.WPG").c_str(), 0644), 0);  // opening it must not wait
  Bytes cut = SampleBytes("BITMAPS.WPG");
  cut.resize(cut.size() / 2);
  tree.File("CUT.WPG", cut);
  tree.File("LIAR.WPG", WpgWriter(9600, 7200).Record(8, Words({65535, 1, 1}), 0x7FFFFFFF).Data());
  tree.File("GOOD2.WPG", SampleBytes("ELLIPSES.WPG"));
  const ToolOutcome o =
      RunTool(tree, {"GOOD1.WPG", "NOTES.TXT", "SHORT.WPG", "NOSTART.WPG", "DIR.WPG", "PIPE.WPG",
                     "GONE.WPG", "CUT.WPG", "LIAR.WPG", "GOOD2.WPG"});
  EXPECT_EQ(o.Code, 1);
  EXPECT_EQ(o.Err,
            "wpg2png: NOTES.TXT: not a WPG file\n"
            "wpg2png: SHORT.WPG: not a WPG file\n"
            "wpg2png: NOSTART.WPG: an invalid format (the first record is not a Start record)\n"
            "wpg2png: DIR.WPG: is a folder (use -r to convert the pictures in it)\n"
            "wpg2png: PIPE.WPG: not a regular file\n"
            "wpg2png: GONE.WPG: No such file or directory\n");
  for (const char* png : {"GOOD1.png", "CUT.png", "LIAR.png", "GOOD2.png"}) {
    EXPECT_EQ(PngSize(tree.Read(png)), std::make_pair(640u, 480u)) << png;
  }
  for (const char* png :
       {"NOTES.png", "SHORT.png", "NOSTART.png", "DIR.png", "PIPE.png", "GONE.png"}) {
    EXPECT_FALSE(tree.Exists(png)) << png;
  }
  // The failures leave nothing behind for the next file.
  ASSERT_EQ(RunTool(tree, {"-o", "alone", "GOOD2.WPG"}).Code, 0);
  EXPECT_EQ(tree.Read("GOOD2.png"), tree.Read("alone/GOOD2.png"));
}

struct UsageCase {
  const char* Name;
  std::vector<std::string> Args;
  const char* Message;  // the first line of standard error
  bool WithUsage;       // the usage text follows it
};

void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.Name;
}

class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, ExitTwoAndConvertNothing) {
  TempTree tree;
  tree.File("A.WPG", SampleBytes("SHAPES.WPG"));
  const ToolOutcome o = RunTool(tree, GetParam().Args);
  EXPECT_EQ(o.Code, 2);
  EXPECT_EQ(o.Err.substr(0, o.Err.find('\n') + 1), std::string(GetParam().Message) + "\n");
  EXPECT_EQ(o.Err.find("Usage: wpg2png [options] FILE...") != std::string::npos,
            GetParam().WithUsage);
  EXPECT_EQ(o.Out, "");
  EXPECT_FALSE(tree.Exists("A.png"));
}

const UsageCase kUsageCases[] = {
    {"NoFiles", {}, "wpg2png: no input files", true},
    {"OnlyOptions", {"--mono", "--aspect"}, "wpg2png: no input files", true},
    {"UnknownOption", {"--bogus", "A.WPG"}, "wpg2png: unknown option --bogus", true},
    {"UnknownShortOption", {"A.WPG", "-x"}, "wpg2png: unknown option -x", true},
    {"FolderMissing", {"A.WPG", "-o"}, "wpg2png: -o needs a folder", true},
    {"DisplayUnknown",
     {"--display", "svga", "A.WPG"},
     "wpg2png: --display takes vga, mcga, ega, cga or herc",
     true},
    {"DisplayMissing",
     {"A.WPG", "--display"},
     "wpg2png: --display takes vga, mcga, ega, cga or herc",
     true},
    {"CaptionMissing", {"A.WPG", "--caption"}, "wpg2png: --caption needs a text", true},
    {"FolderIsAFile",
     {"-o", "A.WPG", "A.WPG"},
     "wpg2png: cannot create the folder A.WPG: File exists",
     false},
    {"SizeWithoutComplete",
     {"--size", "800x600", "A.WPG"},
     "wpg2png: --size needs --complete",
     true},
    {"SizeTooSmall",
     {"--complete", "--size", "63x480", "A.WPG"},
     "wpg2png: --size takes WxH, each from 64 to 8192",
     true},
    {"SizeTooLarge",
     {"--complete", "--size", "640x8193", "A.WPG"},
     "wpg2png: --size takes WxH, each from 64 to 8192",
     true},
    {"SizeMalformed",
     {"--complete", "--size", "640x480x2", "A.WPG"},
     "wpg2png: --size takes WxH, each from 64 to 8192",
     true},
    {"SizeMissing",
     {"A.WPG", "--complete", "--size"},
     "wpg2png: --size takes WxH, each from 64 to 8192",
     true},
    // Digits only: no sign, no space, and no number so long that it wraps into the range.
    {"SizeWrappingIntoTheRange",
     {"--complete", "--size", "4294967360x64", "A.WPG"},
     "wpg2png: --size takes WxH, each from 64 to 8192",
     true},
    {"SizeWithASign",
     {"--complete", "--size=640x+480", "A.WPG"},
     "wpg2png: --size takes WxH, each from 64 to 8192",
     true},
    {"SizeWithASpace",
     {"--complete", "--size", " 640x480", "A.WPG"},
     "wpg2png: --size takes WxH, each from 64 to 8192",
     true},
    {"ThumbnailOneOperand",
     {"--thumbnail", "128", "A.WPG"},
     "wpg2png: --thumbnail takes exactly two operands, IN and OUT",
     true},
    {"ThumbnailThreeOperands",
     {"--thumbnail", "128", "A.WPG", "A.png", "B.png"},
     "wpg2png: --thumbnail takes exactly two operands, IN and OUT",
     true},
    {"ThumbnailWithOutputFolder",
     {"--thumbnail", "128", "-o", "out", "A.WPG", "A.png"},
     "wpg2png: --thumbnail cannot be used with -o, -r, --size, --caption, --aspect or --trim",
     true},
    {"ThumbnailWithSize",
     {"--complete", "--size", "800x600", "--thumbnail", "128", "A.WPG", "A.png"},
     "wpg2png: --thumbnail cannot be used with -o, -r, --size, --caption, --aspect or --trim",
     true},
    {"ThumbnailWithCaption",
     {"--caption", "X", "--thumbnail", "128", "A.WPG", "A.png"},
     "wpg2png: --thumbnail cannot be used with -o, -r, --size, --caption, --aspect or --trim",
     true},
    {"ThumbnailTooSmall",
     {"--thumbnail", "47", "A.WPG", "A.png"},
     "wpg2png: --thumbnail takes a size from 48 to 4096",
     true},
    {"ThumbnailTooLarge",
     {"--thumbnail=4097", "A.WPG", "A.png"},
     "wpg2png: --thumbnail takes a size from 48 to 4096",
     true},
    {"ThumbnailMalformed",
     {"--thumbnail", "128px", "A.WPG", "A.png"},
     "wpg2png: --thumbnail takes a size from 48 to 4096",
     true},
    {"ThumbnailWrappingIntoTheRange",
     {"--thumbnail", "4294967424", "A.WPG", "A.png"},
     "wpg2png: --thumbnail takes a size from 48 to 4096",
     true},
    {"ThumbnailWithASign",
     {"--thumbnail=+128", "A.WPG", "A.png"},
     "wpg2png: --thumbnail takes a size from 48 to 4096",
     true},
    {"ThumbnailMissing",
     {"A.WPG", "A.png", "--thumbnail"},
     "wpg2png: --thumbnail takes a size from 48 to 4096",
     true},
};
INSTANTIATE_TEST_SUITE_P(Wpg2png, UsageErrors, testing::ValuesIn(kUsageCases), RowName);

// ---- The command line's forms: IN OUT, standard input and output, -r, -v, --trim. ----

// The tree every form runs in. pics/ holds pictures two folders deep, names that are passed
// over, a FIFO, a link to a picture and a link back up (not followed); mixed/ holds a file
// that is not a picture and a name that collides with one in pics/ under -o; blocker and
// made/sub are files where folders would be needed, dir.png a folder where a file would.
void FormTree(const TempTree& tree) {
  tree.File("A.WPG", SampleBytes("SHAPES.WPG"));
  tree.File("B.wpg", SampleBytes("LINES.WPG"));
  tree.File("BMP.WPG", SampleBytes("BITMAPS.WPG"));
  tree.File("NOTES.TXT", Text("hello, not a picture\n"));
  // A black line drawn after 200 KB of a record that is passed over: more than a pipe holds.
  tree.File("LONG.WPG", WpgWriter(9600, 7200)
                            .Record(99, Bytes(200000, 7))
                            .Record(2, Bytes{1, 0, 16, 0})
                            .Record(5, Words({0, 0, 9600, 7200}))
                            .End()
                            .Data());
  tree.File("pics/C.WPG", SampleBytes("FILLS.WPG"));
  tree.File("pics/sub/D.Wpg", SampleBytes("ELLIPSES.WPG"));
  tree.File("pics/sub/deeper/E.wpg", SampleBytes("TEXT.WPG"));
  tree.File("pics/sub/readme.txt", Text("not looked at\n"));
  tree.File("pics/sub/F.wpg.bak", SampleBytes("SHAPES.WPG"));
  mkfifo(tree.Host("pics/G.wpg").c_str(), 0644);
  std::filesystem::create_symlink("../A.WPG", tree.Host("pics/link.wpg"));
  std::filesystem::create_directory_symlink("..", tree.Host("pics/up"));
  tree.File("mixed/BAD.wpg", Text("not a picture either\n"));
  tree.File("mixed/OK.WPG", SampleBytes("COLORMAP.WPG"));
  tree.File("mixed/sub/D.wpg", SampleBytes("SHAPES.WPG"));
  tree.File("blocker", Text("a file\n"));
  tree.File("made/sub", Text("a file\n"));
  tree.Dir("dir.png");
}

// The PNG that the plain form "wpg2png -o DIR [options] FILE" writes, for a reference
// "FILE option...": the outputs of the other forms must equal it byte for byte.
std::string Reference(const std::string& reference) {
  static std::map<std::string, std::string> made;
  auto found = made.find(reference);
  if (found != made.end()) return found->second;
  std::istringstream words(reference);
  std::string file, word;
  words >> file;
  std::vector<std::string> args = {"-o", "ref"};
  while (words >> word) args.push_back(word);
  args.push_back(file);
  TempTree tree;
  FormTree(tree);
  const ToolOutcome o = RunTool(tree, args);
  EXPECT_EQ(o.Code, 0) << reference << ": " << o.Err;
  std::string base = std::filesystem::path(file).stem().string();
  return made[reference] = tree.Read("ref/" + base + ".png");
}

struct FormCase {
  const char* Name;
  std::vector<std::string> Args;
  int Code = 0;
  const char* Stdin = nullptr;     // a file of the tree piped to standard input; "": empty
  const char* StdoutTo = nullptr;  // standard output goes there and is not looked at
  std::vector<std::pair<const char*, const char*>> Files = {};  // {output, its Reference}
  std::vector<const char*> Absent = {};
  std::vector<const char*> Err = {};  // standard error holds these in order; none: it is empty
  const char* OutPng = nullptr;       // standard output is this Reference
  const char* OutStart = nullptr;     // or begins with this text; neither: it is empty
};

void PrintTo(const FormCase& c, std::ostream* os) {
  *os << c.Name;
}

class Forms : public testing::TestWithParam<FormCase> {};

TEST_P(Forms, DoWhatTheySay) {
  const FormCase& c = GetParam();
  TempTree tree;
  FormTree(tree);
  std::string input;
  ToolRun how;
  if (c.Stdin) {
    input = *c.Stdin ? tree.Read(c.Stdin) : "";
    how.Stdin = &input;
  }
  if (c.StdoutTo) how.StdoutTo = c.StdoutTo;
  const ToolOutcome o = RunTool(tree, c.Args, how);
  EXPECT_EQ(o.Code, c.Code) << o.Err;
  for (const auto& [output, reference] : c.Files) {
    EXPECT_TRUE(tree.Exists(output)) << output;
    EXPECT_TRUE(tree.Read(output) == Reference(reference)) << output << " is not " << reference;
  }
  for (const char* path : c.Absent) EXPECT_FALSE(tree.Exists(path)) << path;
  if (c.Err.empty()) {
    EXPECT_EQ(o.Err, "");
  }
  size_t at = 0;
  for (const char* part : c.Err) {
    at = o.Err.find(part, at);
    ASSERT_NE(at, std::string::npos) << "no \"" << part << "\" in order in:\n" << o.Err;
    at += std::strlen(part);
  }
  if (c.OutPng) {
    EXPECT_TRUE(o.Out == Reference(c.OutPng)) << "standard output is not " << c.OutPng;
  } else if (c.OutStart) {
    EXPECT_EQ(o.Out.rfind(c.OutStart, 0), 0u) << o.Out;
  } else {
    EXPECT_EQ(o.Out, "");
  }
}

const char* const UsageLine = "Usage: wpg2png [options] FILE...\n";

const FormCase kFormCases[] = {
    // IN OUT: exactly two operands, no -o, OUT ending in .png in any case.
    {.Name = "InOut",
     .Args = {"A.WPG", "out.png"},
     .Files = {{"out.png", "A.WPG"}},
     .Absent = {"A.png"}},
    {.Name = "InOutPngInAnyCase",
     .Args = {"B.wpg", "pics/Lines.PnG"},
     .Files = {{"pics/Lines.PnG", "B.wpg"}}},
    {.Name = "InOutWithOptions",
     .Args = {"--display", "cga", "--mono", "BMP.WPG", "b.png"},
     .Files = {{"b.png", "BMP.WPG --display cga --mono"}}},
    {.Name = "TwoInputsWhenOutIsNoPng",
     .Args = {"A.WPG", "B.wpg"},
     .Files = {{"A.png", "A.WPG"}, {"B.png", "B.wpg"}}},
    {.Name = "TwoInputsUnderOutputFolder",
     .Args = {"-o", "out", "A.WPG", "x.png"},
     .Code = 1,
     .Files = {{"out/A.png", "A.WPG"}},
     .Absent = {"x.png", "out/x.png"},
     .Err = {"wpg2png: x.png: No such file or directory\n"}},
    {.Name = "ThreeOperandsAreInputs",
     .Args = {"A.WPG", "B.wpg", "c.png"},
     .Code = 1,
     .Files = {{"A.png", "A.WPG"}, {"B.png", "B.wpg"}},
     .Absent = {"c.png"},
     .Err = {"wpg2png: c.png: No such file or directory\n"}},
    {.Name = "InOutCannotWrite",
     .Args = {"A.WPG", "blocker/x.png"},
     .Code = 1,
     .Err = {"wpg2png: A.WPG: cannot write blocker/x.png: Not a directory\n"}},
    {.Name = "InOutOntoAFolder",
     .Args = {"A.WPG", "dir.png"},
     .Code = 1,
     .Err = {"wpg2png: A.WPG: cannot write dir.png: Is a directory\n"}},
    {.Name = "InOutFromAFolder",
     .Args = {"-r", "pics", "p.png"},
     .Code = 1,
     .Absent = {"p.png", "pics/C.png"},
     .Err = {"wpg2png: pics: is a folder (use -r, with -o DIR or none, to convert the pictures "
             "in it)\n"}},
    {.Name = "InOutNotAPicture",
     .Args = {"NOTES.TXT", "n.png"},
     .Code = 1,
     .Absent = {"n.png"},
     .Err = {"wpg2png: NOTES.TXT: not a WPG file\n"}},

    // Standard input and output.
    {.Name = "StdinToFile",
     .Args = {"-", "s.png"},
     .Stdin = "A.WPG",
     .Files = {{"s.png", "A.WPG"}}},
    {.Name = "FileToStdout",
     .Args = {"-o", "-", "B.wpg"},
     .Absent = {"-", "B.png"},
     .OutPng = "B.wpg"},
    {.Name = "StdinToStdout", .Args = {"-", "--output=-"}, .Stdin = "BMP.WPG", .OutPng = "BMP.WPG"},
    {.Name = "StdinLongerThanAPipe",
     .Args = {"-", "l.png"},
     .Stdin = "LONG.WPG",
     .Files = {{"l.png", "LONG.WPG"}}},
    {.Name = "StdinAfterDoubleDash",
     .Args = {"-o", "-", "--", "-"},
     .Stdin = "A.WPG",
     .OutPng = "A.WPG"},
    {.Name = "StdinNotAPicture",
     .Args = {"-o", "-", "-"},
     .Code = 1,
     .Stdin = "NOTES.TXT",
     .Err = {"wpg2png: standard input: not a WPG file\n"}},
    {.Name = "StdinEmpty",
     .Args = {"-", "e.png"},
     .Code = 1,
     .Stdin = "",
     .Absent = {"e.png"},
     .Err = {"wpg2png: standard input: not a WPG file\n"}},
    {.Name = "StdoutFull",
     .Args = {"-o", "-", "A.WPG"},
     .Code = 1,
     .StdoutTo = "/dev/full",
     .Err = {"wpg2png: A.WPG: cannot write standard output: No space left on device\n"}},
    {.Name = "StdoutFromAFolder",
     .Args = {"-o", "-", "pics"},
     .Code = 1,
     .Err = {"wpg2png: pics: is a folder (use -r, with -o DIR or none"}},
    {.Name = "StdoutTakesOneInput",
     .Args = {"-o", "-", "A.WPG", "B.wpg"},
     .Code = 2,
     .Err = {"wpg2png: -o - takes exactly one input\n", UsageLine}},
    {.Name = "StdoutNeedsAnInput",
     .Args = {"-o", "-"},
     .Code = 2,
     .Err = {"wpg2png: no input files\n"}},
    {.Name = "StdinAlone",
     .Args = {"-"},
     .Code = 2,
     .Stdin = "A.WPG",
     .Err = {"wpg2png: - (standard input) needs -o - or an OUT.png operand\n", UsageLine}},
    {.Name = "StdinAmongInputs",
     .Args = {"A.WPG", "-"},
     .Code = 2,
     .Stdin = "A.WPG",
     .Absent = {"A.png"},
     .Err = {"wpg2png: - (standard input) needs -o - or an OUT.png operand\n"}},
    {.Name = "StdinIntoAFolder",
     .Args = {"-o", "out", "-"},
     .Code = 2,
     .Stdin = "A.WPG",
     .Absent = {"out"},
     .Err = {"wpg2png: - (standard input) needs -o - or an OUT.png operand\n"}},

    // --option=value, -h.
    {.Name = "DisplayWithEquals",
     .Args = {"--display=ega", "A.WPG", "e.png"},
     .Files = {{"e.png", "A.WPG --display ega"}}},
    {.Name = "CaptionWithEquals",
     .Args = {"--caption=a=b", "-o", "out", "A.WPG"},
     .Files = {{"out/A.png", "A.WPG --caption a=b"}}},
    {.Name = "OutputWithEquals",
     .Args = {"--output=o2", "A.WPG"},
     .Files = {{"o2/A.png", "A.WPG"}}},
    {.Name = "OutputLongName",
     .Args = {"--output", "o3", "A.WPG"},
     .Files = {{"o3/A.png", "A.WPG"}}},
    {.Name = "DisplayEqualsNothing",
     .Args = {"--display=", "A.WPG"},
     .Code = 2,
     .Err = {"wpg2png: --display takes vga, mcga, ega, cga or herc\n", UsageLine}},
    {.Name = "OutputEqualsNothing",
     .Args = {"--output=", "A.WPG"},
     .Code = 2,
     .Absent = {"A.png"},
     .Err = {"wpg2png: -o needs a folder\n"}},
    {.Name = "FlagWithAValue",
     .Args = {"--mono=yes", "A.WPG"},
     .Code = 2,
     .Err = {"wpg2png: --mono takes no value\n", UsageLine}},
    {.Name = "UnknownWithAValue",
     .Args = {"--bogus=1", "A.WPG"},
     .Code = 2,
     .Err = {"wpg2png: unknown option --bogus\n"}},
    {.Name = "ShortHelp", .Args = {"A.WPG", "-h"}, .Absent = {"A.png"}, .OutStart = UsageLine},

    // -r.
    {.Name = "RecursiveBesideEachFile",
     .Args = {"-r", "pics"},
     .Files = {{"pics/C.png", "pics/C.WPG"},
               {"pics/sub/D.png", "pics/sub/D.Wpg"},
               {"pics/sub/deeper/E.png", "pics/sub/deeper/E.wpg"},
               {"pics/link.png", "A.WPG"}},
     .Absent = {"pics/sub/readme.png", "pics/sub/F.wpg.png", "pics/sub/F.png", "pics/G.png",
                "A.png", "pics/up/A.png"}},
    {.Name = "RecursiveMirroredUnderOutput",
     .Args = {"--recursive", "-o", "out/new", "pics/"},
     .Files = {{"out/new/C.png", "pics/C.WPG"},
               {"out/new/sub/D.png", "pics/sub/D.Wpg"},
               {"out/new/sub/deeper/E.png", "pics/sub/deeper/E.wpg"},
               {"out/new/link.png", "A.WPG"}},
     .Absent = {"out/new/pics", "out/new/up", "out/new/sub/readme.png", "pics/C.png"}},
    {.Name = "RecursiveWithFilesAndFailures",
     .Args = {"-r", "-o", "out", "NOTES.TXT", "mixed", "A.WPG"},
     .Code = 1,
     .Files = {{"out/OK.png", "mixed/OK.WPG"},
               {"out/sub/D.png", "mixed/sub/D.wpg"},
               {"out/A.png", "A.WPG"}},
     .Absent = {"out/BAD.png", "out/NOTES.png"},
     .Err = {"wpg2png: NOTES.TXT: not a WPG file\n", "wpg2png: mixed/BAD.wpg: not a WPG file\n"}},
    {.Name = "RecursiveSameOutputName",
     .Args = {"-r", "-o", "out", "pics", "mixed"},
     .Code = 1,
     .Files = {{"out/sub/D.png", "pics/sub/D.Wpg"}, {"out/OK.png", "mixed/OK.WPG"}},
     .Err = {"wpg2png: mixed/BAD.wpg: not a WPG file\n",
             "wpg2png: mixed/sub/D.wpg: an earlier input has the same output out/sub/D.png\n"}},
    {.Name = "RecursiveCannotCreateASubfolder",
     .Args = {"-r", "-o", "made", "pics"},
     .Code = 1,
     .Files = {{"made/C.png", "pics/C.WPG"}},
     .Err = {"wpg2png: pics/sub/D.Wpg: cannot create the folder made/sub: File exists\n",
             "wpg2png: pics/sub/deeper/E.wpg: cannot create the folder made/sub/deeper: Not a "
             "directory\n"}},
    {.Name = "FolderWithoutRecursive",
     .Args = {"pics", "A.WPG"},
     .Code = 1,
     .Files = {{"A.png", "A.WPG"}},
     .Absent = {"pics/C.png"},
     .Err = {"wpg2png: pics: is a folder (use -r to convert the pictures in it)\n"}},
    {.Name = "CannotCreateTheOutputFolder",
     .Args = {"-r", "-o", "blocker/out", "pics"},
     .Code = 2,
     .Absent = {"pics/C.png"},
     .Err = {"wpg2png: cannot create the folder blocker/out: Not a directory\n"}},

    // -v.
    {.Name = "VerboseLinePerFileAndCount",
     .Args = {"-v", "-r", "-o", "out/", "A.WPG", "mixed"},
     .Code = 1,
     .Err = {"wpg2png: A.WPG -> out/A.png\n", "wpg2png: mixed/BAD.wpg: not a WPG file\n",
             "wpg2png: mixed/OK.WPG -> out/OK.png\n", "wpg2png: mixed/sub/D.wpg -> out/sub/D.png\n",
             "wpg2png: 3 converted, 1 failed\n"}},
    {.Name = "VerboseToStdout",
     .Args = {"--verbose", "-o", "-", "-"},
     .Stdin = "B.wpg",
     .Err = {"wpg2png: standard input -> standard output\nwpg2png: 1 converted, 0 failed\n"},
     .OutPng = "B.wpg"},
    {.Name = "VerboseCountsFailures",
     .Args = {"-v", "-r", "pics/sub/deeper/E.wpg.none", "made"},
     .Code = 1,
     .Err = {"wpg2png: pics/sub/deeper/E.wpg.none: No such file or directory\n"
             "wpg2png: 0 converted, 1 failed\n"}},

    // --trim: the picture's own rectangle, checked apart below; here its forms and refusals.
    {.Name = "TrimStdinToStdout",
     .Args = {"--trim", "-o", "-", "-"},
     .Stdin = "A.WPG",
     .OutPng = "A.WPG --trim"},
    {.Name = "TrimInOut",
     .Args = {"--trim", "--display=herc", "BMP.WPG", "t.png"},
     .Files = {{"t.png", "BMP.WPG --display herc --trim"}}},
    {.Name = "TrimWithAspect",
     .Args = {"--trim", "--aspect", "A.WPG"},
     .Code = 2,
     .Absent = {"A.png"},
     .Err = {"wpg2png: --trim cannot be used with --aspect\n", UsageLine}},
    {.Name = "TrimWithCaption",
     .Args = {"--caption=", "--trim", "A.WPG"},
     .Code = 2,
     .Absent = {"A.png"},
     .Err = {"wpg2png: --trim cannot be used with --caption\n", UsageLine}},
};
INSTANTIATE_TEST_SUITE_P(Wpg2png, Forms, testing::ValuesIn(kFormCases), RowName);

TEST(Wpg2png, HelpAndVersion) {
  TempTree tree;
  ToolOutcome o = RunTool(tree, {"--help", "A.WPG"});
  EXPECT_EQ(o.Code, 0);
  EXPECT_EQ(o.Out.rfind("Usage: wpg2png [options] FILE...\n", 0), 0u) << o.Out;
  for (const char* option :
       {"wpg2png [options] IN OUT.png", "-o DIR, --output DIR", "--display", "--palette", "--mono",
        "--aspect", "--caption TEXT", "--trim", "-r, --recursive", "-v, --verbose", "-h, --help",
        "--version", "--option=VALUE", "--complete", "--size WxH"})
    EXPECT_NE(o.Out.find(option), std::string::npos) << option;
  o = RunTool(tree, {"--version"});
  EXPECT_EQ(o.Code, 0);
  EXPECT_EQ(o.Out, "wpg2png 3.5\n");
  EXPECT_EQ(o.Err, "");
}

// --complete draws on a screen of --size pixels (the picture on white paper); --display
// is then ignored with a line saying so, and --aspect has no effect.
TEST(Wpg2png, CompleteOnAScreenOfTheGivenSize) {
  TempTree tree;
  tree.File("A.WPG", SampleBytes("SHAPES.WPG"));
  ToolOutcome o =
      RunTool(tree, {"--complete", "--size", "800x600", "--display", "cga", "--aspect", "A.WPG"});
  EXPECT_EQ(o.Code, 0);
  EXPECT_EQ(o.Err, "wpg2png: --display is ignored with --complete\n");
  Png p = ReadPng(tree.Host("A.png"));
  ASSERT_EQ(p.W, 800u);
  ASSERT_EQ(p.H, 600u);
  EXPECT_EQ(p.Row(0)[0], 0);  // outside the picture: black
  WpgWriter blank(619, 459);  // fills the 640 x 480 screen but for the margins
  tree.File("B.WPG", blank.End().Data());
  o = RunTool(tree, {"--complete", "B.WPG"});
  EXPECT_EQ(o.Err, "");
  p = ReadPng(tree.Host("B.png"));
  EXPECT_EQ(p.W, 640u);
  EXPECT_EQ(p.H, 480u);
  const uint8_t* corner = p.Row(10) + 10 * 3;  // the paper
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255);
}

// The bounding box of the pixels that are not black: on a cleared screen, the background
// bar of a picture drawn inside it.
ScreenArea LitBox(const Png& p) {
  ScreenArea box{int(p.W), int(p.H), -1, -1};
  for (uint32_t y = 0; y < p.H; ++y) {
    for (uint32_t x = 0; x < p.W; ++x) {
      const uint8_t* c = p.Row(y) + 3 * x;
      if (c[0] | c[1] | c[2]) {
        box = {std::min(box.Left, int(x)), std::min(box.Top, int(y)), std::max(box.Right, int(x)),
               std::max(box.Bottom, int(y))};
      }
    }
  }
  return box;
}

// The part of a picture from (left, top), w x h: false when it differs from `part`.
bool SameAsPart(const Png& whole, int left, int top, const Png& part) {
  for (uint32_t y = 0; y < part.H; ++y) {
    if (std::memcmp(part.Row(y), whole.Row(top + y) + 3 * left, size_t{part.W} * 3) != 0)
      return false;
  }
  return true;
}

// --trim writes the background bar, (OriginX - 1, OriginY - 1) to (OriginX + PixelWidth + 1,
// OriginY + PixelHeight + 1), at the screen's own pixels: on VGA a 9600 x 7200 picture's bar
// runs from (12, 9) to (626, 470). A picture with a bitmap keeps every row below the
// caption's ten, at the full width.
TEST(Wpg2png, TrimWritesThePicturesArea) {
  TempTree tree;
  tree.File("S.WPG", SampleBytes("SHAPES.WPG"));
  tree.File("B.WPG", SampleBytes("BITMAPS.WPG"));
  tree.File("WIDE.WPG", WpgWriter(9600, 2400).End().Data());
  tree.File("TALL.WPG", WpgWriter(1000, 7200).End().Data());
  const struct {
    const char* Display;
    const char* File;
    ScreenArea Want;  // {0, 0, 0, 0}: the bar as the untrimmed picture shows it
  } rows[] = {{"vga", "S.WPG", {12, 9, 626, 470}},
              {"vga", "WIDE.WPG", {}},
              {"ega", "S.WPG", {}},
              {"cga", "TALL.WPG", {}},
              {"herc", "S.WPG", {}},
              {"vga", "B.WPG", {0, 10, 639, 479}},
              {"cga", "B.WPG", {0, 10, 639, 199}},
              {"herc", "B.WPG", {0, 10, 719, 347}}};
  for (const auto& r : rows) {
    const std::string what = std::string(r.Display) + " " + r.File;
    const std::string plain = std::string("plain-") + r.Display,
                      trim = std::string("trim-") + r.Display;
    ASSERT_EQ(RunTool(tree, {"--display", r.Display, "-o", plain, r.File}).Code, 0) << what;
    ASSERT_EQ(RunTool(tree, {"--display", r.Display, "--trim", "-o", trim, r.File}).Code, 0)
        << what;
    const std::string base = std::string(r.File).substr(0, std::strlen(r.File) - 4);
    const Png whole = ReadPng(tree.Host(plain + "/" + base + ".png"));
    const Png part = ReadPng(tree.Host(trim + "/" + base + ".png"));
    const ScreenArea want = r.Want.Right > 0 ? r.Want : LitBox(whole);
    ASSERT_GT(want.Right, want.Left) << what;
    EXPECT_EQ(part.W, uint32_t(want.Right - want.Left + 1)) << what;
    ASSERT_EQ(part.H, uint32_t(want.Bottom - want.Top + 1)) << what;
    EXPECT_TRUE(SameAsPart(whole, want.Left, want.Top, part)) << what;
  }
}

// ---- Thumbnails: --thumbnail SIZE IN OUT. ----

// The types of a PNG file's chunks, in order.
std::vector<std::string> ChunkTypes(const std::string& bytes) {
  std::vector<std::string> types;
  for (size_t at = 8; at + 8 <= bytes.size();) {
    uint32_t length = 0;
    for (size_t i = 0; i < 4; ++i) length = length << 8 | static_cast<uint8_t>(bytes[at + i]);
    types.push_back(bytes.substr(at + 4, 4));
    at += 12 + size_t{length};
  }
  return types;
}

// SIZE pixels on the longer side and the picture's proportions on the other, whatever the
// picture's shape and the files' names; no text chunks (the caller adds Thumb::URI and
// the others).
TEST(Wpg2png, ThumbnailHasItsSizeOnTheLongerSide) {
  TempTree tree;
  tree.File("shapes.png", SampleBytes("SHAPES.WPG"));  // 4:3, named like a PNG
  tree.File("BITMAPS.WPG", SampleBytes("BITMAPS.WPG"));
  tree.File("WIDE.WPG", WpgWriter(9600, 2400).End().Data());
  tree.File("TALL.WPG", WpgWriter(1000, 7200).End().Data());
  tree.File("SQUARE.WPG", WpgWriter(5000, 5000).End().Data());
  tree.File("THIN.WPG", WpgWriter(60000, 3).End().Data());
  const struct {
    const char* File;
    double Ratio;  // shorter side over longer side
  } pictures[] = {{"shapes.png", 0.75},        {"BITMAPS.WPG", 0.75}, {"WIDE.WPG", 0.25},
                  {"TALL.WPG", 1000.0 / 7200}, {"SQUARE.WPG", 1},     {"THIN.WPG", 0}};
  for (const auto& p : pictures) {
    for (const int size : {48, 128, 256, 1000}) {
      const std::string what = std::string(p.File) + " at " + std::to_string(size);
      const ToolOutcome o = RunTool(tree, {"--thumbnail", std::to_string(size), p.File, "out"});
      ASSERT_EQ(o.Code, 0) << what << ": " << o.Err;
      EXPECT_EQ(o.Err, "") << what;
      const std::string bytes = tree.Read("out");
      const auto [w, h] = PngSize(bytes);
      EXPECT_EQ(std::max(w, h), uint32_t(size)) << what;
      // The shorter side: the picture area's, and the pixel around it on each side.
      EXPECT_NEAR(std::min(w, h), (size - 3) * p.Ratio + 3, 1.0) << what;
      EXPECT_EQ(std::string(p.File) == "TALL.WPG", h > w) << what;
      for (const std::string& type : ChunkTypes(bytes)) {
        EXPECT_TRUE(type == "IHDR" || type == "PLTE" || type == "IDAT" || type == "IEND")
            << what << ": a " << type << " chunk";
      }
    }
  }
}

// The thumbnail is the complete rendering trimmed, on the square screen ThumbnailSide
// chooses: the same file as --complete --size SxS --trim writes.
TEST(Wpg2png, ThumbnailIsTheTrimmedCompleteRendering) {
  TempTree tree;
  for (const char* name : {"SHAPES.WPG", "TEXT.WPG", "BITMAPS.WPG", "ALLTYPES.WPG"}) {
    const Bytes picture = SampleBytes(name);
    tree.File(name, picture);
    const int side = ThumbnailSide(picture.data(), picture.size(), 200);
    const std::string screen = std::to_string(side) + "x" + std::to_string(side);
    ASSERT_EQ(RunTool(tree, {"--complete", "--size", screen, "--trim", name, "ref.png"}).Code, 0);
    ASSERT_EQ(RunTool(tree, {"--thumbnail", "200", name, "thumb"}).Code, 0) << name;
    EXPECT_EQ(PngSize(tree.Read("ref.png")).first, 200u) << name;
    EXPECT_TRUE(tree.Read("thumb") == tree.Read("ref.png")) << name;
  }
}

TEST(Wpg2png, ThumbnailScreenSide) {
  const Bytes square = WpgWriter(5000, 5000).End().Data();
  // The 10-pixel margins, the pixel around the picture area and the screen's last column.
  EXPECT_EQ(ThumbnailSide(square.data(), square.size(), 128), 128 + 18);
  // Nothing to fit: no Start record, a cut header, a picture of no size.
  const Bytes none = WpgWriter(0, 0).End().Data();
  EXPECT_EQ(ThumbnailSide(none.data(), none.size(), 128), MinSvgaSide);
  EXPECT_EQ(ThumbnailSide(square.data(), 20, 128), MinSvgaSide);
  Bytes notStart = square;
  notStart[FirstRecord] = 0x10;
  EXPECT_EQ(ThumbnailSide(notStart.data(), notStart.size(), 128), MinSvgaSide);
  // The largest size still fits the largest screen.
  EXPECT_LE(ThumbnailSide(square.data(), square.size(), MaxThumbnail), MaxSvgaSide);
}

TEST(Wpg2png, ThumbnailFromStandardInputAndFailures) {
  TempTree tree;
  const Bytes shapes = SampleBytes("SHAPES.WPG");
  const std::string in(shapes.begin(), shapes.end());
  ToolOutcome o = RunTool(tree, {"--thumbnail", "128", "-", "-"}, {.Stdin = &in});
  EXPECT_EQ(o.Code, 0) << o.Err;
  EXPECT_EQ(PngSize(o.Out), std::make_pair(128u, 97u));

  tree.File("NOTES.WPG", {'h', 'i'});
  o = RunTool(tree, {"--thumbnail", "128", "NOTES.WPG", "out.png"});
  EXPECT_EQ(o.Code, 1);
  EXPECT_EQ(o.Err, "wpg2png: NOTES.WPG: not a WPG file\n");
  o = RunTool(tree, {"--thumbnail", "128", "MISSING.WPG", "out.png"});
  EXPECT_EQ(o.Code, 1);
  EXPECT_EQ(o.Err, "wpg2png: MISSING.WPG: No such file or directory\n");
  EXPECT_FALSE(tree.Exists("out.png"));
}

// --aspect maps the screen onto 4:3 by the window's rule: each output pixel is the screen
// pixel its position falls on.
TEST(Wpg2png, AspectScalesToFourByThree) {
  const struct {
    const char* Display;
    uint32_t W, H, ScaledW, ScaledH;
  } rows[] = {{"cga", 640, 200, 640, 480},
              {"ega", 640, 350, 640, 480},
              {"herc", 720, 348, 720, 540},
              {"vga", 640, 480, 640, 480}};
  TempTree tree;
  tree.File("S.WPG", SampleBytes("SHAPES.WPG"));
  for (const auto& r : rows) {
    const std::string plain = std::string("plain-") + r.Display,
                      wide = std::string("wide-") + r.Display;
    ASSERT_EQ(RunTool(tree, {"--display", r.Display, "-o", plain, "S.WPG"}).Code, 0);
    ASSERT_EQ(RunTool(tree, {"--display", r.Display, "--aspect", "-o", wide, "S.WPG"}).Code, 0);
    const Png a = ReadPng(tree.Host(plain + "/S.png")), b = ReadPng(tree.Host(wide + "/S.png"));
    ASSERT_EQ(std::make_pair(a.W, a.H), std::make_pair(r.W, r.H)) << r.Display;
    ASSERT_EQ(std::make_pair(b.W, b.H), std::make_pair(r.ScaledW, r.ScaledH)) << r.Display;
    int wrong = 0;
    for (uint32_t y = 0; y < b.H; ++y) {
      for (uint32_t x = 0; x < b.W; ++x) {
        wrong += std::memcmp(b.Row(y) + 3 * x, a.Row(y * a.H / b.H) + 3 * (x * a.W / b.W), 3) != 0;
      }
    }
    EXPECT_EQ(wrong, 0) << r.Display;
  }
}

// Every sample converted on each adapter, plain and with --aspect, through the program's own
// ConvertFile: the file is a palette PNG at the mode's depth whose decoded pixels are the
// screen's, each shown through the palette (mapped by the window's rule for --aspect).
TEST(Wpg2png, SamplesDecodeToTheScreen) {
  const struct {
    Adapter Which;
    int Depth;
  } adapters[] = {{Adapter::Vga, 4}, {Adapter::Ega, 4}, {Adapter::Cga, 1}, {Adapter::Herc, 1}};
  TempTree tree;
  for (const char* name : kSamples) tree.File(name, SampleBytes(name));
  for (const auto& a : adapters) {
    for (const bool aspect : {false, true}) {
      ConvertOptions options;
      options.Adapter = a.Which;
      options.Aspect = aspect;
      Converter c;
      StartConverter(c, options);
      for (const char* name : kSamples) {
        const std::string what =
            std::string(AdapterName(a.Which)) + (aspect ? " aspect " : " ") + name;
        const std::string output = tree.Host("out.png");
        std::string reason;
        ASSERT_TRUE(ConvertFile(c, tree.Host(name), output, reason)) << what << ": " << reason;
        const Screen& s = c.graph->screen;
        int w = s.Width, h = s.Height;
        if (aspect) BaseSize(a.Which, w, h);
        const std::string file = tree.Read("out.png");
        ASSERT_GT(file.size(), 26u) << what;
        EXPECT_EQ(file[25], 3) << what;        // colour type: palette
        EXPECT_EQ(file[24], a.Depth) << what;  // bits a pixel
        const Png p = ReadPng(output);
        ASSERT_EQ(std::make_pair(p.W, p.H), std::make_pair(uint32_t(w), uint32_t(h))) << what;
        std::vector<uint8_t> want(static_cast<size_t>(w) * h * 3);
        MapScreenRgb(s, w, h, want.data(), w * 3);
        EXPECT_TRUE(p.Rgb == want) << what;
      }
    }
  }
}

// More than 20 files on a terminal: one line rewritten in place, cleared before a failure
// is reported and at the end. Twenty files or fewer write nothing.
TEST(Wpg2png, ProgressLineOnATerminal) {
  TempTree tree;
  std::vector<std::string> files;
  for (int i = 0; i < 21; ++i) {
    files.push_back("F" + std::to_string(i) + ".WPG");
    tree.File(files.back(), i == 5 ? Text("not a picture") : SampleBytes("SHAPES.WPG"));
  }
  ToolOutcome o = RunTool(tree, files, {.OnTerminal = true});
  EXPECT_EQ(o.Code, 1);
  EXPECT_NE(o.Err.find("\r\033[K1/21 F0.WPG\r\033[K2/21 F1.WPG"), std::string::npos) << o.Err;
  EXPECT_NE(o.Err.find("6/21 F5.WPG\r\033[Kwpg2png: F5.WPG: not a WPG file\r\n\r\033[K7/21 F6.WPG"),
            std::string::npos)
      << o.Err;
  const std::string last = "\r\033[K21/21 F20.WPG\r\033[K";
  ASSERT_GE(o.Err.size(), last.size());
  EXPECT_EQ(o.Err.substr(o.Err.size() - last.size()), last) << o.Err;

  files.pop_back();
  o = RunTool(tree, files, {.OnTerminal = true});
  EXPECT_EQ(o.Err, "wpg2png: F5.WPG: not a WPG file\r\n");
}

// One FileBuffer, one screen and one PNG writer for the run, and only the pages a picture
// reaches touched: at most 3 MB for one file, 4 MB for 200, so memory does not grow with
// the files.
TEST(Wpg2png, PeakMemoryStaysSmallOverManyFiles) {
#ifdef GLIMRO_ASAN
  GTEST_SKIP() << "the sanitizer's shadow memory dwarfs the program's own";
#endif
  TempTree tree;
  std::vector<std::string> args = {"-o", "out"};
  for (int i = 0; i < 200; ++i) {
    const char* sample = kSamples[i % std::size(kSamples)];
    args.push_back(std::string("M").append(std::to_string(i)).append(".WPG"));
    tree.File(args.back(), SampleBytes(sample));
  }
  const ToolOutcome one = RunTool(tree, {"-o", "one", "M0.WPG"});
  ASSERT_EQ(one.Code, 0) << one.Err;
  EXPECT_GT(one.MaxRssKb, 0);
  EXPECT_LE(one.MaxRssKb, 3 * 1024);
  const ToolOutcome o = RunTool(tree, args);
  ASSERT_EQ(o.Code, 0) << o.Err;
  EXPECT_TRUE(tree.Exists("out/M199.png"));
  EXPECT_LE(o.MaxRssKb, 4 * 1024);
}

// ---- The randomized run. ----

constexpr int Rounds = 1200;
constexpr unsigned HangSeconds = 10;

// What DrawFile must answer for bytes: -1 no WPG file, 0 invalid format, 1 drawn, 2 either
// of the last two (a 16-byte file reads its first record from the buffer's older bytes).
int Expected(const Bytes& b) {
  if (b.size() < 16 || std::memcmp(b.data(), WpgFileHeader, 16) != 0) return -1;
  if (b.size() == 16) return 2;
  return b[16] == 15 ? 1 : 0;
}

// Converters of three adapters and option sets, one run each, draw mutated files through
// the program's own DrawFile; every 20th round is also written as a PNG and read back.
TEST(Wpg2pngRandom, MutatedFilesConvertSafely) {
  HangGuard guard("wpg2png random run", HangSeconds);
  TempTree tree;
  ConvertOptions vga, cga, herc;
  cga.Adapter = Adapter::Cga;
  cga.MonoBitmaps = true;
  cga.Aspect = true;
  herc.Adapter = Adapter::Herc;
  herc.LoadPalette = true;
  herc.Caption = "a caption";
  Converter converters[3];
  StartConverter(converters[0], vga);
  StartConverter(converters[1], cga);
  StartConverter(converters[2], herc);
  const std::vector<Bytes> seeds = MutationSeeds();
  std::mt19937 rng(20261221);
  const std::string input = tree.Host("R.WPG"), output = tree.Host("R.png");
  int drawn = 0, refused = 0;
  for (int round = 0; round < Rounds; ++round) {
    const Bytes b = Mutate(seeds[round % seeds.size()], rng, true);
    tree.File("R.WPG", b);
    Converter& c = converters[round % 3];
    guard.Arm(round);
    std::string reason;
    const bool written = round % 20 == 0;
    const bool ok = written ? ConvertFile(c, input, output, reason) : DrawFile(c, input, reason);
    guard.Clear();
    const int want = Expected(b);
    if (want != 2) {
      ASSERT_EQ(ok, want == 1) << "round " << round << ": " << reason;
    }
    if (!ok) {
      ASSERT_TRUE(reason == "not a WPG file" || reason.rfind("an invalid format", 0) == 0)
          << "round " << round << ": " << reason;
    }
    ASSERT_EQ(c.session->reader.File, nullptr) << "round " << round;
    if (ok && written) {
      const Png p = ReadPng(output);
      int w = c.graph->screen.Width, h = c.graph->screen.Height;
      if (c.options.Aspect) BaseSize(c.options.Adapter, w, h);
      ASSERT_EQ(std::make_pair(p.W, p.H), std::make_pair(uint32_t(w), uint32_t(h)))
          << "round " << round;
    }
    (ok ? drawn : refused) += 1;
  }
  // The mutations reach both sides of the checks.
  EXPECT_GT(drawn, Rounds / 2);
  EXPECT_GT(refused, Rounds / 50);
}

// The program over a batch of mutated files: it ends with 0 or 1, never by a signal, and
// each input has either its PNG or one line on standard error.
TEST(Wpg2pngRandom, MutatedBatchEndsCleanly) {
  TempTree tree;
  const std::vector<Bytes> seeds = MutationSeeds();
  std::mt19937 rng(7);
  std::vector<std::string> args = {"--display", "ega"};
  for (int i = 0; i < 60; ++i) {
    args.push_back(std::string("Z").append(std::to_string(i)).append(".WPG"));
    tree.File(args.back(), Mutate(seeds[i % seeds.size()], rng, true));
  }
  const ToolOutcome o = RunTool(tree, args);
  ASSERT_TRUE(o.Code == 0 || o.Code == 1) << o.Code << " " << o.Err;
  int missing = 0;
  for (int i = 0; i < 60; ++i) {
    const std::string name = std::string("Z").append(std::to_string(i));
    if (tree.Exists(name + ".png")) continue;
    ++missing;
    EXPECT_NE(o.Err.find("wpg2png: " + name + ".WPG: "), std::string::npos) << name;
  }
  EXPECT_EQ(std::count(o.Err.begin(), o.Err.end(), '\n'), missing);
  EXPECT_EQ(o.Code, missing ? 1 : 0);
}

}  // namespace
