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

// Runs wpg2png in the tree's root. Standard error goes to a file, or with onTerminal to a
// new terminal that is read until the program closes it.
ToolOutcome RunTool(const TempTree& tree, const std::vector<std::string>& args,
                    bool onTerminal = false) {
  std::vector<std::string> argv = {GLIMRO_WPG2PNG};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string out = tree.Host(".tool-out"), err = tree.Host(".tool-err");
  int master = -1;
  const pid_t pid = onTerminal ? forkpty(&master, nullptr, nullptr, nullptr) : fork();
  if (pid == 0) {
    std::vector<char*> a;
    for (std::string& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    const int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fe = onTerminal ? 2 : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fo < 0 || fe < 0 || chdir(tree.Root().c_str()) != 0) _exit(127);
    dup2(fo, 1);
    dup2(fe, 2);
    execv(a[0], a.data());
    _exit(127);
  }
  ToolOutcome o;
  if (onTerminal) {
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
  o.Out = tree.Read(".tool-out");
  if (!onTerminal) o.Err = tree.Read(".tool-err");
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
            "wpg2png: DIR.WPG: is a folder\n"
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
    {"FolderIsAFile", {"-o", "A.WPG", "A.WPG"}, "wpg2png: cannot create the folder A.WPG", false},
};
INSTANTIATE_TEST_SUITE_P(Wpg2png, UsageErrors, testing::ValuesIn(kUsageCases), RowName);

TEST(Wpg2png, HelpAndVersion) {
  TempTree tree;
  ToolOutcome o = RunTool(tree, {"--help", "A.WPG"});
  EXPECT_EQ(o.Code, 0);
  EXPECT_EQ(o.Out.rfind("Usage: wpg2png [options] FILE...\n", 0), 0u) << o.Out;
  for (const char* option : {"-o DIR", "--display", "--palette", "--mono", "--aspect", "--caption"})
    EXPECT_NE(o.Out.find(option), std::string::npos) << option;
  o = RunTool(tree, {"--version"});
  EXPECT_EQ(o.Code, 0);
  EXPECT_EQ(o.Out, "wpg2png 3.5\n");
  EXPECT_EQ(o.Err, "");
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

// More than 20 files on a terminal: one line rewritten in place, cleared before a failure
// is reported and at the end. Twenty files or fewer write nothing.
TEST(Wpg2png, ProgressLineOnATerminal) {
  TempTree tree;
  std::vector<std::string> files;
  for (int i = 0; i < 21; ++i) {
    files.push_back("F" + std::to_string(i) + ".WPG");
    tree.File(files.back(), i == 5 ? Text("not a picture") : SampleBytes("SHAPES.WPG"));
  }
  ToolOutcome o = RunTool(tree, files, true);
  EXPECT_EQ(o.Code, 1);
  EXPECT_NE(o.Err.find("\r\033[K1/21 F0.WPG\r\033[K2/21 F1.WPG"), std::string::npos) << o.Err;
  EXPECT_NE(o.Err.find("6/21 F5.WPG\r\033[Kwpg2png: F5.WPG: not a WPG file\r\n\r\033[K7/21 F6.WPG"),
            std::string::npos)
      << o.Err;
  const std::string last = "\r\033[K21/21 F20.WPG\r\033[K";
  ASSERT_GE(o.Err.size(), last.size());
  EXPECT_EQ(o.Err.substr(o.Err.size() - last.size()), last) << o.Err;

  files.pop_back();
  o = RunTool(tree, files, true);
  EXPECT_EQ(o.Err, "wpg2png: F5.WPG: not a WPG file\r\n");
}

// One FileBuffer and one screen for the run: memory does not grow with the files.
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
  const ToolOutcome o = RunTool(tree, args);
  ASSERT_EQ(o.Code, 0) << o.Err;
  EXPECT_TRUE(tree.Exists("out/M199.png"));
  EXPECT_GT(o.MaxRssKb, 0);
  EXPECT_LT(o.MaxRssKb, 16 * 1024);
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
