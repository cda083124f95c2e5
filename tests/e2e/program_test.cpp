// Whole-program runs: the console text and exit code of every end, the show with its keys,
// snapshots, MarkFile, the walk and the marked list, on each emulated adapter.
#include "tests/e2e/program.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <ostream>

#include "platform/dos/drives.h"
#include "platform/video/backends.h"
#include "tests/support/rowname.h"
#include "tests/support/wpgwriter.h"

namespace {

Bytes InvalidFormat() {
  return WpgWriter::HeaderOnly().Record(14, Bytes(7, 0)).End().Data();
}

// Snapshots 0001.png ... in dir: how many there are, each checked for the screen's size.
int Snapshots(const TempTree& tree, const std::string& dir, uint32_t w, uint32_t h) {
  int n = 0;
  for (;; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "/%04d.png", n + 1);
    if (!tree.Exists(dir + name)) break;
    EXPECT_EQ(PngSize(tree.Read(dir + name)), std::make_pair(w, h)) << name;
  }
  return n;
}

struct EndCase {
  const char* Name;
  Launch L;
  std::string Out;  // the whole of standard output
  int Code;
  std::string Err;  // a part of standard error
};

// Rows print as their names in test listings.
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.Name;
}

const std::string kUsage =
    "Invalid argument\n\nUsage:  GLIMRO <file and/or path> [/S] [/W] [/Dseconds]\n"
    "        /S   Recurse subdirs\n        /D   Change picture after x seconds\n"
    "        /W   Surpress warning messages\n\n";

const EndCase kEnds[] = {
    {"BadSetting", {{"C:\\PICS"}, {{"GLIMRO_MEMORY", "lots"}}}, "", 2, "GLIMRO_MEMORY"},
    {"UsageAfterTightMemory",
     {{"C:\\PICS", "/S", "/Q", "/W"}, {{"GLIMRO_MEMORY", "30000"}}},
     std::string(kBanner) + "(Running under tight memory model)\n" + kUsage,
     2,
     ""},
    {"NoMemory",
     {{}, {{"GLIMRO_MEMORY", "0"}}},
     std::string(kBanner) + "Insufficient memory.\n",
     1,
     ""},
    {"PromptWithoutDefaultDir",
     {{}, {}, "\n"},
     std::string(kBanner) + kPrompt + "*.wpg): Not found\n",
     2,
     ""},
    {"PromptWithDefaultDir",
     {{}, {{"WPG", " C:\\PICS\\"}, {"GLIMRO_KEYS", "ESC"}}, "\n"},
     std::string(kBanner) + kPrompt + "C:\\PICS\\*.wpg): ",
     0,
     ""},
    {"NoMoreKeys",
     {{}, {{"GLIMRO_KEYS", "V"}}, "C:\\PICS\n"},
     std::string(kBanner) + kPrompt + "*.wpg): ",
     124,
     "No more keys.\n"},
    {"NotFound", {{"C:\\PICS\\*.XYZ"}}, std::string(kBanner) + "Not found\n", 2, ""},
    {"PathNotFound", {{"C:\\NOPE\\*.WPG"}}, std::string(kBanner) + "File/Path not found.\n", 2, ""},
    {"UnmappedDrive", {{"X:\\PICS"}}, std::string(kBanner) + "Dos error #15.\n", 2, ""},
    {"AccessDenied",
     {{"C:\\LOCKED\\*.WPG"}, {}, "", true},
     std::string(kBanner) + "Access denied.\n",
     2,
     ""},
};

class Ends : public testing::TestWithParam<EndCase> {};

TEST_P(Ends, ConsoleTextAndExitCode) {
  const EndCase& c = GetParam();
  TempTree tree;
  tree.File("PICS/A.WPG", Picture());
  tree.File("LOCKED/B.WPG", Picture());
  chmod(tree.Root().c_str(), 0755);
  chmod(tree.Host("LOCKED").c_str(), 0700);
  Launch l = c.L;
  l.AsNobody = l.AsNobody && getuid() == 0;  // root ignores file modes
  const Outcome o = RunGlimro(tree, l);
  EXPECT_EQ(o.Out, c.Out);
  EXPECT_EQ(o.Code, c.Code) << o.Err;
  EXPECT_NE(o.Err.find(c.Err), std::string::npos) << o.Err;
}

INSTANTIATE_TEST_SUITE_P(Program, Ends, testing::ValuesIn(kEnds), RowName);

TEST(Program, GraphicsDriverFailureEndsWithOne) {
  if (FindVideoBackend("window") == nullptr) GTEST_SKIP() << "built without the window";
  TempTree tree;
  tree.File("A.WPG", Picture());
  const Outcome o = RunGlimro(tree, {{}, {{"GLIMRO_VIDEO", "window"}}, "C:\\A.WPG\n"});
  const std::string head = std::string(kBanner) + kPrompt + "*.wpg): ";
  ASSERT_EQ(o.Out.compare(0, head.size(), head), 0) << o.Out;
  EXPECT_EQ(o.Out.substr(head.size(), 31), "Error loading graphics driver: ");
  EXPECT_EQ(o.Code, 1);
}

// The walk of R in pre-order with every key of the show, the marked list answered with
// Enter and an empty line for the device name: the list goes to the printer.
TEST(Program, ShowWalkKeysAndPrintedList) {
  TempTree tree;
  for (const char* f :
       {"R/A.WPG", "R/B.WPG", "R/SUB/E.WPG", "R/SUB/DEEP/F.WPG", "R/T/G.WPG", "Q/H.WPG"}) {
    tree.File(f, Picture());
  }
  tree.File("R/C.WPG", Bytes(WpgFileHeader, WpgFileHeader + 15));
  tree.File("R/D.WPG", InvalidFormat());
  tree.File("R/SUB/NOTE.TXT", {1, 2});
  const Outcome o = RunGlimro(tree, {{"C:\\R", "/S", "/D-1"},
                                     {{"GLIMRO_SNAPSHOTS", tree.Host("snap")},
                                      {"GLIMRO_PRN", tree.Host("printer.out")},
                                      {"GLIMRO_KEYS", "V,v,V,M,m,x,C,x,SPACE,M,x,ENTER"}},
                                     "\n"});
  // A four times (V three times), B, C's message, D's message twice (C redraws), E, F, G.
  const std::vector<std::string> marked = {"C:\\R\\A.WPG", "C:\\R\\B.WPG",
                                           "C:\\R\\SUB\\DEEP\\F.WPG"};
  EXPECT_EQ(o.Out, std::string(kBanner) + Listed(marked) + kFileQuestion);
  EXPECT_EQ(o.Code, 0) << o.Err;
  EXPECT_EQ(Snapshots(tree, "snap", 640, 480), 11);
  EXPECT_EQ(tree.Read("printer.out"), Lines(marked) + "\f");
  EXPECT_FALSE(tree.Exists("MARKED$$.$$$"));
}

struct AdapterCase {
  const char* Name;
  const char* Display;
  uint32_t W, H;
};

// Rows print as their names in test listings.
void PrintTo(const AdapterCase& c, std::ostream* os) {
  *os << c.Name;
}

class Adapters : public testing::TestWithParam<AdapterCase> {
 protected:
  std::pair<std::string, std::string> Display() const {
    return {"GLIMRO_DISPLAY", GetParam().Display};
  }
  int Shots(const TempTree& tree) const {
    return Snapshots(tree, "snap", GetParam().W, GetParam().H);
  }
};

// A drive's root with a list written to a file: each name opened as C:\ + name.
TEST_P(Adapters, DriveRootAndListToFile) {
  TempTree tree;
  tree.File("A.WPG", Picture());
  tree.File("B.WPG", Picture());
  const Outcome o = RunGlimro(
      tree, {{"C:\\", "/D-1"},
             {Display(), {"GLIMRO_SNAPSHOTS", tree.Host("snap")}, {"GLIMRO_KEYS", "M,M,ESC"}},
             "list.txt\n"});
  const std::vector<std::string> marked = {"C:\\A.WPG", "C:\\B.WPG"};
  EXPECT_EQ(o.Out, std::string(kBanner) + Listed(marked) + kFileQuestion);
  EXPECT_EQ(o.Code, 0) << o.Err;
  EXPECT_EQ(Shots(tree), 2);
  EXPECT_EQ(tree.Read("LIST.TXT"), Lines(marked) + "\f");
  EXPECT_FALSE(tree.Exists("MARKED$$.$$$"));
}

INSTANTIATE_TEST_SUITE_P(Program, Adapters,
                         testing::Values(AdapterCase{"Vga", "vga", 640, 480},
                                         AdapterCase{"Ega", "ega", 640, 350},
                                         AdapterCase{"Cga", "cga", 640, 200},
                                         AdapterCase{"Herc", "herc", 720, 348}),
                         RowName);

// A tree deeper than the longest DOS directory path: the walk stops entering directories
// at 67 characters, and the answer N erases MarkFile without printing.
TEST(Program, DeepTreeWalkAndAnswerN) {
  TempTree tree;
  tree.File("A.WPG", Picture());
  std::string rel, dos = "C:";
  std::vector<std::string> marked = {"C:\\A.WPG"};
  for (int i = 1; i <= 9; ++i) {
    const std::string d = "D000000" + std::to_string(i);
    rel += d + "/";
    dos += "\\" + d;
    tree.File(rel + "X.WPG", Picture());
    if (dos.size() <= MaxDir) marked.push_back(dos + "\\X.WPG");
  }
  ASSERT_EQ(marked.size(), 8u);
  std::string keys;
  for (size_t i = 0; i < marked.size(); ++i) keys += "M,";
  const Outcome o = RunGlimro(tree, {{"C:\\", "/S", "/D-1"},
                                     {{"GLIMRO_DISPLAY", "cga"},
                                      {"GLIMRO_SNAPSHOTS", tree.Host("snap")},
                                      {"GLIMRO_KEYS", keys + "n"}}});
  EXPECT_EQ(o.Out, std::string(kBanner) + Listed(marked));
  EXPECT_EQ(o.Code, 0) << o.Err;
  EXPECT_EQ(Snapshots(tree, "snap", 640, 200), 8);
  EXPECT_FALSE(tree.Exists("MARKED$$.$$$"));
}

// /W: no messages, no wait at the invalid format, "Please wait." between files, and MarkFile
// left in the current directory with all three names.
TEST(Program, WithoutWarningsMarkFileStays) {
  TempTree tree;
  for (const char* f : {"P/A.WPG", "P/B.WPG", "P/C.WPG"}) tree.File(f, Picture());
  tree.File("P/BB.WPG", InvalidFormat());
  tree.File("P/BC.WPG", {1, 2, 3});
  const Outcome o = RunGlimro(tree, {{"C:\\P", "/W", "/D-1"},
                                     {{"GLIMRO_DISPLAY", "herc"},
                                      {"GLIMRO_SNAPSHOTS", tree.Host("snap")},
                                      {"GLIMRO_KEYS", "M,M,M"}}});
  EXPECT_EQ(o.Out, kBanner);
  EXPECT_EQ(o.Code, 0) << o.Err;
  EXPECT_EQ(Snapshots(tree, "snap", 720, 348), 3);
  EXPECT_EQ(tree.Read("MARKED$$.$$$"), Lines({"C:\\P\\A.WPG", "C:\\P\\B.WPG", "C:\\P\\C.WPG"}));
}

// The colour of one pixel of a PNG file's bytes, as 0xRRGGBB; 0xFF000000 when unreadable.
uint32_t PngPixel(const std::string& bytes, uint32_t x, uint32_t y) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return 0xFF000000;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) || x >= image.width ||
      y >= image.height)
    return 0xFF000000;
  const uint8_t* p = &rgb[(size_t{y} * image.width + x) * 3];
  return uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
}

// GLIMRO_RENDER=complete: the show draws on the 640 x 480 square-pixel screen whatever
// GLIMRO_DISPLAY says (with a line saying so), the picture on white paper.
TEST(Program, CompleteRenderingOnTheSquarePixelScreen) {
  TempTree tree;
  tree.File("P/A.WPG", Picture());
  const Outcome o = RunGlimro(tree, {{"C:\\P\\A.WPG", "/D-1"},
                                     {{"GLIMRO_RENDER", "complete"},
                                      {"GLIMRO_DISPLAY", "herc"},
                                      {"GLIMRO_SNAPSHOTS", tree.Host("snap")},
                                      {"GLIMRO_KEYS", "n"}}});
  EXPECT_EQ(o.Code, 0) << o.Err;
  EXPECT_NE(o.Err.find("GLIMRO_DISPLAY is ignored with GLIMRO_RENDER=complete\n"),
            std::string::npos);
  EXPECT_EQ(Snapshots(tree, "snap", 640, 480), 1);
  const std::string png = tree.Read("snap/0001.png");
  // A 1000 x 800 picture is 574 x 459 pixels, centred: (320, 240) lies on its paper.
  EXPECT_EQ(PngPixel(png, 320, 240), 0xFFFFFFu);
  EXPECT_EQ(PngPixel(png, 5, 240), 0u);
}

// Parameter 1 is the file specification even when it looks like an option; a plain file
// without extension is shown first and fails the header check.
TEST(Program, SingleParameterIsTheFileSpec) {
  TempTree tree;
  tree.File("NOTES", {'h', 'i'});
  tree.File("SUB/NOTES.WPG", Picture());
  // "/S" expands to C:\S, which matches nothing here nor as \S.wpg in the root.
  const Outcome one = RunGlimro(tree, {{"/S"}});
  EXPECT_EQ(one.Out, std::string(kBanner) + "Not found\n");
  EXPECT_EQ(one.Code, 2);

  const Outcome two =
      RunGlimro(tree, {{"notes", "/S", "/D-1"},
                       {{"GLIMRO_SNAPSHOTS", tree.Host("snap")}, {"GLIMRO_KEYS", "x,M,n"}}});
  EXPECT_EQ(two.Out, std::string(kBanner) + Listed({"C:\\SUB\\NOTES.WPG"}));
  EXPECT_EQ(two.Code, 0) << two.Err;
  EXPECT_EQ(Snapshots(tree, "snap", 640, 480), 2);
}

// A host path as a file manager hands it, longer than DOS paths go: parameter 1 is taken in
// its DOS form, so the picture is shown and marked under its 8.3 names.
TEST(Program, HostPathUnderADriveIsTakenInDosForm) {
  TempTree tree;
  const std::string rel =
      "Clip Art Collection/Animals and pets/Drawn in nineteen ninety/cat on a mat.wpg";
  tree.File(rel, Picture());
  const std::string host = tree.Host(rel);
  ASSERT_GT(host.size(), MaxPath);
  const Outcome o = RunGlimro(tree, {{host}, {{"GLIMRO_KEYS", "M,n"}}});
  EXPECT_EQ(o.Out,
            std::string(kBanner) + Listed({"C:\\CLIPAR~1\\ANIMAL~1\\DRAWNI~1\\CATONA~1.WPG"}));
  EXPECT_EQ(o.Code, 0) << o.Err;

  // A DOS form still longer than DOS paths go: its folder is too deep to be reached.
  std::string deep;
  for (int i = 0; i < 8; ++i) deep += "folder number " + std::to_string(i) + "/";
  tree.File(deep + "cat.wpg", Picture());
  const Outcome far = RunGlimro(tree, {{tree.Host(deep + "cat.wpg")}, {{"GLIMRO_KEYS", "M,n"}}});
  EXPECT_EQ(far.Out, std::string(kBanner) + "File/Path not found.\n");
  EXPECT_EQ(far.Code, 2);
}

// As an unprivileged user: a file that cannot be read is passed over without a message,
// and a read-only file is shown (it is opened for reading only).
TEST(Program, UnreadableSkippedReadOnlyShown) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to run the program as nobody";
  TempTree tree;
  tree.File("P/A.WPG", Picture());
  tree.File("P/B.WPG", Picture());
  for (const char* d : {"", "P"}) chmod(tree.Host(d).c_str(), 0777);
  chmod(tree.Host("P/A.WPG").c_str(), 0);
  chmod(tree.Host("P/B.WPG").c_str(), 0444);
  const Outcome o = RunGlimro(tree, {{"C:\\P", "/D-1"}, {{"GLIMRO_KEYS", "M,n"}}, "", true});
  EXPECT_EQ(o.Out, std::string(kBanner) + Listed({"C:\\P\\B.WPG"}));
  EXPECT_EQ(o.Code, 0) << o.Err;
}

}  // namespace

// The show as a converter: every bundled sample drawn headless into one snapshot each.
TEST(Program, SamplesConvertedHeadless) {
  TempTree tree;
  const Outcome o = RunGlimro(tree, {{"C:\\SAMPLES\\*.WPG", "/D-1"},
                                     {{"GLIMRO_DRIVES", std::string("C=") + GLIMRO_SOURCE_DIR},
                                      {"GLIMRO_SNAPSHOTS", tree.Host("out")}}});
  EXPECT_EQ(o.Code, 0) << o.Err;
  EXPECT_EQ(o.Out, kBanner);
  int samples = 0;
  const std::filesystem::path dir = std::filesystem::path(GLIMRO_SOURCE_DIR) / "samples";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".WPG") ++samples;
  }
  EXPECT_GE(samples, 8);
  EXPECT_EQ(Snapshots(tree, "out", 640, 480), samples);
}
