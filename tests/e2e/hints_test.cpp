// The lines of the Linux side: the help and the version for their words alone, and the line
// on standard error that says, in host terms, what a failed selection looked for, why a
// parameter is no option, and that a show is drawn where nobody sees it. Console text and
// exit codes stay those of the DOS program.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "driver/hints.h"
#include "driver/settings.h"
#include "tests/e2e/program.h"
#include "tests/support/rowname.h"

namespace {

// Seven folders of eight characters: C: and these are 65 characters of DOS path.
const std::string kDeepHost = "D0000001/D0000002/D0000003/D0000004/D0000005/D0000006/D0000007";
// The DOS spelling of kDeepHost. With "\EE" added it comes to 68 characters, one more than the 67
// allowed for a folder, so the DeeperThanDos row fails by the smallest possible margin.
const std::string kDeepDos =
    "C:\\D0000001\\D0000002\\D0000003\\D0000004\\D0000005\\D0000006\\D0000007";

// Expected right after the banner, with exit code 2, when a later parameter is no option. It is
// compared character for character, blank lines included.
const std::string kUsage =
    "Invalid argument\n\nUsage:  GLIMRO <file and/or path> [/S] [/W] [/Dseconds]\n"
    "        /S   Recurse subdirs\n        /D   Change picture after x seconds\n"
    "        /W   Surpress warning messages\n\n";

// One launch and everything it must leave behind. The texts may hold {root} and {bin}, which the
// test fills in through Placed, because the tree's folder is not known when the table is built.
struct LineCase {
  const char* Name;
  Launch L;
  std::string Out;  // the whole of standard output, or its start when OutStart
  int Code;
  std::string Err;  // the whole of standard error
  // Last and false by default, so that only the help rows have to set it; they give just the first
  // line of a long text.
  bool OutStart = false;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.Name;
}

const std::string kHelpStart = "Usage: {bin} <file and/or path> [/S] [/W] [/Dseconds] [/M] [/P]\n";
// A std::string, so that the rows can join literals to it with +. Globals of one file are built
// from top to bottom, so it has to stay above kNotFound and kLines, which copy it.
const std::string kBannerText = kBanner;
const std::string kNotFound = kBannerText + "Not found\n";
// Stops just before the pattern; each row adds the pattern of the second search and " either". A
// name without an extension gets .wpg there (-H is looked for as -H.wpg), while CAT.WPG stays as
// it is. Rows with /S or a bare folder expect no such second search.
const std::string kDefaultDirNote =
    "; a name that matches nothing where it is named is looked for in the default directory, "
    "but no entry of C:\\ (host folder {root}), the root, as wpg is unset, matches ";

// The numbers in the messages follow from the rows and from the tree built in the test. In
// CutToDosLength, "C:\PICS\" is 8 characters and 90 letters make it 98; the cut to 79 leaves 71 of
// them, and the name for the default directory is cut further, to 8 letters and .wpg. In the walk
// of GUARDED, OPEN and LOCKED give 2 subfolders, of which LOCKED is the 1 passed over.
const LineCase kLines[] = {
    {"HelpLong", {{"--help"}}, kHelpStart, 0, "", true},
    {"HelpShort", {{"-h"}}, kHelpStart, 0, "", true},
    {"HelpQuestion", {{"-?"}}, kHelpStart, 0, "", true},
    {"HelpDosForm", {{"/?"}}, kHelpStart, 0, "", true},
    {"HelpDespiteABadSetting", {{"--help"}, {{"GLIMRO_MEMORY", "lots"}}}, kHelpStart, 0, "", true},
    {"Version", {{"--version"}}, "glimro 3.5\n", 0, ""},
    // Only the five words, and only alone, are no file specifications.
    {"WordInUpperCaseIsASpec",
     {{"-H"}},
     kNotFound,
     2,
     "C:\\-H: no entry of C:\\ (host folder {root}) matches -H" + kDefaultDirNote +
         "-H.wpg either\n"},
    {"PictureNamedLikeAWord", {{".\\PICS\\-h.wpg"}, {{"GLIMRO_KEYS", "ESC"}}}, kBannerText, 0, ""},
    {"WordWithAnOptionIsASpec",
     {{"--help", "/W"}},
     kNotFound,
     2,
     "C:\\--HELP: no entry of C:\\ (host folder {root}) matches --HELP" + kDefaultDirNote +
         "--HELP.wpg either\n"},
    {"StarWithoutPoint",
     {{"samples/*"}},
     kNotFound,
     2,
     "C:\\SAMPLES\\*: no entry of C:\\SAMPLES (host folder {root}/samples) matches * (in DOS, * "
     "without a point matches only names without an extension; *.* matches every name)" +
         kDefaultDirNote + "*.wpg either\n"},
    {"NameWithoutExtensionBehindAFolder",
     {{"samples/SHAPES"}},
     kNotFound,
     2,
     "C:\\SAMPLES\\SHAPES: no entry of C:\\SAMPLES (host folder {root}/samples) matches SHAPES "
     "(it holds SHAPES.WPG: name a file with its extension)" +
         kDefaultDirNote + "SHAPES.wpg either\n"},
    {"MissingFile",
     {{"C:\\PICS\\CAT.WPG"}},
     kNotFound,
     2,
     "C:\\PICS\\CAT.WPG: no entry of C:\\PICS (host folder {root}/PICS) matches CAT.WPG" +
         kDefaultDirNote + "CAT.WPG either\n"},
    {"EmptyFolder",
     {{"C:\\EMPTY"}},
     kNotFound,
     2,
     "C:\\EMPTY: no entry of C:\\EMPTY (host folder {root}/EMPTY) matches *.wpg; /S also "
     "searches its subfolders\n"},
    {"EmptyTreeWalked",
     {{"C:\\TREE", "/S"}},
     kNotFound,
     2,
     "C:\\TREE: no entry of C:\\TREE (host folder {root}/TREE) matches *.wpg, nor does any in its "
     "2 subfolders\n"},
    {"WalkPassesOverWhatCannotBeSearched",
     {{"C:\\GUARDED", "/S"}, {}, "", true},
     kNotFound,
     2,
     "C:\\GUARDED: no entry of C:\\GUARDED (host folder {root}/GUARDED) matches *.wpg, nor does "
     "any in its 2 subfolders (1 subfolder that cannot be searched was passed over)\n"},
    {"NameLookedForBelowWithS",
     {{"C:\\TREE\\ZZZ", "/S"}},
     kNotFound,
     2,
     "C:\\TREE\\ZZZ: no entry of C:\\TREE (host folder {root}/TREE) matches ZZZ, and none matches "
     "ZZZ.wpg in it, nor does any in its 2 subfolders\n"},
    {"DefaultDirMissing",
     {{"ZZZ"}, {{"WPG", "C:\\NODIR"}}},
     kBannerText + "File/Path not found.\n",
     2,
     "C:\\ZZZ: no entry of C:\\ (host folder {root}) matches ZZZ; a name that matches nothing "
     "where it is named is looked for in the default directory C:\\NODIR\\ (from wpg), but C:\\ "
     "(host folder {root}) has no folder NODIR\n"},
    {"FolderMissing",
     {{"C:\\PICS\\NOPE\\*.WPG"}},
     kBannerText + "File/Path not found.\n",
     2,
     "C:\\PICS\\NOPE\\*.WPG: C:\\PICS (host folder {root}/PICS) has no folder NOPE\n"},
    {"DeeperThanDos",
     {{kDeepDos + "\\EE\\EE.WPG"}},
     kBannerText + "File/Path not found.\n",
     2,
     kDeepDos + "\\EE\\EE.WPG: its folder " + kDeepDos +
         "\\EE is 68 characters long, longer than DOS paths go (67)\n"},
    {"CutToDosLength",
     {{"C:\\PICS\\" + std::string(90, 'A')}},
     kNotFound,
     2,
     "C:\\PICS\\" + std::string(71, 'A') +
         ": no entry of C:\\PICS (host folder {root}/PICS) matches " + std::string(71, 'A') +
         kDefaultDirNote +
         "AAAAAAAA.wpg either (the file specification was 98 characters long, cut to the 79 of a "
         "DOS "
         "path)\n"},
    {"UnmappedDrive",
     {{"X:\\PICS"}},
     kBannerText + "Dos error #15.\n",
     2,
     "X:\\PICS: drive X is not in GLIMRO_DRIVES, which maps C={root}\n"},
    {"UnreadableFolder",
     {{"C:\\GUARDED\\LOCKED\\*.WPG"}, {}, "", true},
     kBannerText + "Access denied.\n",
     2,
     "C:\\GUARDED\\LOCKED\\*.WPG: C:\\GUARDED\\LOCKED (host folder {root}/GUARDED/LOCKED) cannot "
     "be listed by this user (no read permission)\n"},
    {"ListableButNotSearchable",
     {{"C:\\RO\\C.WPG"}, {}, "", true},
     kBannerText + "Access denied.\n",
     2,
     "C:\\RO\\C.WPG: C:\\RO (host folder {root}/RO) can be listed but not searched by this user "
     "(no execute permission)\n"},
    {"ShellExpandedPattern",
     {{"samples/A.WPG", "samples/SHAPES.WPG", "/S"}},
     kBannerText + kUsage,
     2,
     "\"samples/SHAPES.WPG\" is not an option: the shell has probably expanded a pattern into the "
     "names it matches; quote the pattern so that it reaches the program whole, as in {bin} "
     "'samples/*.WPG' /S\n"},
    {"NotAnOption",
     {{"C:\\PICS", "/Q"}},
     kBannerText + kUsage,
     2,
     "\"/Q\" is not an option; the options are /S, /W, /Dseconds, /M and /P, after the "
     "file specification (the second character is the letter: -S and xS mean /S too)\n"},
    {"NoDisplay",
     {{"C:\\PICS"}, {{"GLIMRO_KEYS", "ESC"}}, "", false, {"GLIMRO_VIDEO"}},
     kBannerText,
     0,
     std::string(NoDisplayNoticeText) + "\n"},
    {"NoDisplayWithSnapshotsKept",
     {{"C:\\PICS"},
      {{"GLIMRO_KEYS", "ESC"}, {"GLIMRO_SNAPSHOTS", "{root}/snap"}},
      "",
      false,
      {"GLIMRO_VIDEO"}},
     kBannerText,
     0,
     ""},
    {"WindowWithoutDisplay",
     {{"C:\\PICS"}, {{"GLIMRO_VIDEO", "window"}}},
     kBannerText + "Error loading graphics driver: No graphics display found (neither DISPLAY nor "
                   "WAYLAND_DISPLAY names one that opens)\n",
     1,
     ""},
};

class Hints : public testing::TestWithParam<LineCase> {};

// All rows share one layout, built afresh for each, so a file or folder added here can change what
// other rows expect: a third folder in TREE would break every "2 subfolders", and a picture in the
// root could satisfy the search in the default directory.
TEST_P(Hints, OutExitCodeAndTheLineOnStandardError) {
  const LineCase& c = GetParam();
  // Only the rows that unset a variable or expect exit code 1 depend on there being no display;
  // the others run everywhere.
  if ((c.L.Unset.size() > 0 || c.Code == 1) && access("/dev/dri", F_OK) == 0) {
    GTEST_SKIP() << "a display may open here without DISPLAY or WAYLAND_DISPLAY";
  }
  TempTree tree;
  tree.File("PICS/A.WPG", Picture());
  // Lets the PictureNamedLikeAWord row find a picture. It must not lie in the root, where the -H
  // row expects no match.
  tree.File("PICS/-H.WPG", Picture());
  // The only sample: the samples/A.WPG of the ShellExpandedPattern row is not needed, since that
  // run already ends at its second parameter.
  tree.File("samples/SHAPES.WPG", Picture());
  tree.Dir("EMPTY");
  tree.Dir("TREE/S1");
  tree.Dir("TREE/S2");
  tree.Dir("GUARDED/LOCKED");
  tree.Dir("GUARDED/OPEN");
  // The picture does exist, so the refusal comes from the folder's mode and not from a missing
  // file.
  tree.File("RO/C.WPG", Picture());
  tree.Dir(kDeepHost + "/EE");
  // Present on disk, so that only the length of the path can make the DeeperThanDos row fail.
  tree.File(kDeepHost + "/EE/EE.WPG", Picture());
  // The rows run as another user have to get through the root to reach the folders below. The
  // modes are set last, once the files are in place.
  chmod(tree.Root().c_str(), 0755);
  chmod(tree.Host("GUARDED/LOCKED").c_str(), 0);
  // Read without execute: the names can be listed, but nothing inside can be reached. Mode 0 on
  // LOCKED forbids both.
  chmod(tree.Host("RO").c_str(), 0444);
  // A copy, because the row is constant and its user and environment are adapted to this run.
  Launch l = c.L;
  // An ordinary user is already bound by the modes and has no right to switch to another user, so
  // the request is dropped.
  l.AsNobody = l.AsNobody && getuid() == 0;  // root ignores file modes
  for (auto& [k, v] : l.Env) v = Placed(v, tree);
  const Outcome o = RunGlimro(tree, l);
  // Opened again before the checks, since an ordinary user could not empty these folders with the
  // modes set above.
  chmod(tree.Host("GUARDED/LOCKED").c_str(), 0755);
  chmod(tree.Host("RO").c_str(), 0755);
  const std::string out = Placed(c.Out, tree);
  // When the output is shorter than the expected start, substr returns what there is, and the
  // comparison fails without an exception.
  EXPECT_EQ(c.OutStart ? o.Out.substr(0, out.size()) : o.Out, out);
  EXPECT_EQ(o.Code, c.Code) << o.Err;
  EXPECT_EQ(o.Err, Placed(c.Err, tree));
}

INSTANTIATE_TEST_SUITE_P(Program, Hints, testing::ValuesIn(kLines), RowName);

// The help names every setting of the table with its default, fits 80 columns, and has no
// banner; each help word gives the same text.
TEST(Program, HelpNamesEverySettingWithItsDefault) {
  TempTree tree;
  const Outcome o = RunGlimro(tree, {{"--help"}});
  ASSERT_EQ(o.Code, 0);
  // The dot sets the banner's name apart from the settings, which go on with an underscore, as
  // GLIMRO_MEMORY does.
  EXPECT_EQ(o.Out.find("GLIMRO."), std::string::npos);
  for (const SettingRow& row : SettingRows()) {
    // The blank after the name keeps a setting from being found in a longer one that begins with
    // the same letters.
    const size_t at = o.Out.find(std::string("  ") + row.Name + " ");
    ASSERT_NE(at, std::string::npos) << row.Name;
    // The default ends the setting's entry, which may go on over lines of 20 blanks.
    std::string entry;
    // Gathers the entry from its first line on. A line that does not begin with 20 blanks, an
    // empty one included, belongs to something else and ends it.
    for (size_t i = at, end = 0; i < o.Out.size(); i = end + 1) {
      end = o.Out.find('\n', i);
      const std::string line = o.Out.substr(i, end - i);
      if (i != at && line.compare(0, 20, std::string(20, ' ')) != 0) break;
      // Each line loses its indent and gains one blank, so a default broken over two lines reads
      // as one phrase, and a full stop at the end of the entry is still followed by the blank
      // searched for below.
      entry += line.substr(line.find_first_not_of(' ')) + " ";
    }
    // The closing ". " makes the value match whole: a default of 1 is not found in "Default: 10.
    // ".
    EXPECT_NE(entry.find("Default: " + row.Default() + ". "), std::string::npos) << entry;
  }
  // The program's own path, as it was started, is in the usage lines.
  std::string text = o.Out;
  // The path's length depends on where the program was built, so the width is measured with the
  // bare name in its place. The search starts over after each replacement and ends because the
  // short name does not contain the path.
  for (size_t at; (at = text.find(GLIMRO_BIN)) != std::string::npos;) {
    text.replace(at, std::strlen(GLIMRO_BIN), "glimro");
  }
  size_t start = 0;
  // The width is counted in bytes, without the line break.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
  }
  // Compared with the untouched output, since these runs show the same path.
  for (const char* word : {"-h", "-?", "/?"}) EXPECT_EQ(RunGlimro(tree, {{word}}).Out, o.Out);
}

}  // namespace
