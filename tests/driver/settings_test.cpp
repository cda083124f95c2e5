// The GLIMRO_* settings and the key script grammar.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "driver/settings.h"
#include "platform/dos/keyboard.h"
#include "platform/video/backends.h"
#include "tests/driver/tree.h"
#include "tests/support/rowname.h"

namespace {

using Codes = std::vector<std::vector<int>>;

// One row of the key grammar table. Each inner list of Tokens holds the codes of one token, so a
// named extended key such as UP is {0, 72}, two codes in one token, while "#0,#72" would be two
// tokens of one code. Tokens is compared only when Valid is true; rejected rows leave it empty.
struct ScriptCase {
  const char* Name;
  const char* Text;
  bool Valid;
  Codes Tokens;
};

// The numbered rows pin the limit to the value and not to the count of digits: "#00000000072" is
// 72, "#255" is accepted, "#256" is refused. A lone "#" has no digits after it and stands for the
// character itself. Blanks are never skipped, so "a, b" fails on its second token, " b".
const ScriptCase kScriptCases[] = {
    {"Characters", "a,B,~,!", true, {{'a'}, {'B'}, {'~'}, {'!'}}},
    {"HashAloneIsACharacter", "#", true, {{'#'}}},
    {"Names", "ESC,ENTER,SPACE,TAB,BACKSPACE", true, {{27}, {13}, {32}, {9}, {8}}},
    {"ExtendedKeys", "UP,PGDN,F1,F10,DEL", true, {{0, 72}, {0, 81}, {0, 59}, {0, 68}, {0, 83}}},
    {"NumberedCodes", "#0,#72,#255,#007", true, {{0}, {72}, {255}, {7}}},
    {"NumberedCodeWithManyZeros", "#00000000072", true, {{72}}},
    {"NumberedCodeFarTooLarge", "#99999999999", false, {}},
    {"Empty", "", false, {}},
    {"EmptyTokenAtEnd", "a,", false, {}},
    {"EmptyTokenInside", "a,,b", false, {}},
    {"NotTrimmed", "a, b", false, {}},
    {"NamesAreUpperCase", "esc", false, {}},
    {"TwoCharacters", "ab", false, {}},
    {"NoSuchKey", "F11", false, {}},
    {"CodeTooLarge", "#256", false, {}},
    {"CodeSigned", "#-1", false, {}},
    {"CodeWithTail", "#1x", false, {}},
    {"ControlCharacter", "\x7f", false, {}},
    {"Blank", " ", false, {}},
};

class KeyScripts : public testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScripts, Grammar) {
  std::vector<KeyToken> tokens;
  // An ASSERT, because a wrong verdict makes the tokens meaningless to compare.
  ASSERT_EQ(ParseKeyScript(GetParam().Text, tokens), GetParam().Valid);
  // After a refusal nothing is required of the contents of tokens.
  if (!GetParam().Valid) return;
  Codes got;
  // The tokens are copied into nested lists so that one comparison covers both their number and
  // their codes. Only the first Count codes of a token are taken; entries past Count are not part
  // of the result.
  for (const KeyToken& t : tokens) {
    got.push_back({});
    for (int i = 0; i < t.Count; ++i) got.back().push_back(t.Codes[i]);
  }
  EXPECT_EQ(got, GetParam().Tokens);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyScripts, testing::ValuesIn(kScriptCases), RowName);

// The names ClearSettings removes. A setting left out of this list would keep its value from the
// shell or from an earlier test in the same process, and the tests of defaults would then depend
// on it.
const char* const kSettingNames[] = {
    "GLIMRO_DRIVES", "GLIMRO_VIDEO",  "GLIMRO_DISPLAY", "GLIMRO_SNAPSHOTS", "GLIMRO_KEYS",
    "GLIMRO_PRN",    "GLIMRO_MEMORY", "GLIMRO_SCALE",   "GLIMRO_CONSOLE",   "GLIMRO_RENDER"};

// The environment belongs to the whole process, so each Settings test starts from here.
// GLIMRO_VIDEO is set to headless after being removed, since its default depends on whether the
// fullscreen backend is available on the host.
void ClearSettings() {
  for (const char* name : kSettingNames) unsetenv(name);
  setenv("GLIMRO_VIDEO", "headless", 1);
}

// One refused value. Value is a plain pointer, so its text must live as long as the table.
struct BadCase {
  const char* Name;
  const char* Setting;
  const char* Value;
};

// A folder of 60,000 levels, far longer than any path the host takes.
const std::string kFolderTooLong = [] {
  std::string path = "/tmp/glimro-settings";
  // Adds 120,000 characters to the 20 of the prefix.
  for (int i = 0; i < 60000; ++i) path += "/a";
  return path;
}();

// Must stay below kFolderTooLong: objects in one file are initialized in order, and a row keeps
// the pointer from its c_str(). Each row changes one setting on top of ClearSettings.
// DrivesRepeated shows that C and c count as the same drive.
const BadCase kBadCases[] = {
    {"DrivesEmpty", "GLIMRO_DRIVES", ""},
    {"DrivesRelative", "GLIMRO_DRIVES", "C=tmp"},
    {"DrivesMissing", "GLIMRO_DRIVES", "C=/nonexistent/folder"},
    {"DrivesFile", "GLIMRO_DRIVES", "C=/etc/passwd"},
    {"DrivesRepeated", "GLIMRO_DRIVES", "C=/;c=/tmp"},
    {"DrivesEmptyEntry", "GLIMRO_DRIVES", "C=/;"},
    {"DrivesNoLetter", "GLIMRO_DRIVES", "1=/"},
    {"VideoEmpty", "GLIMRO_VIDEO", ""},
    {"VideoUnknown", "GLIMRO_VIDEO", "Window"},
    {"DisplayEmpty", "GLIMRO_DISPLAY", ""},
    {"DisplayUnknown", "GLIMRO_DISPLAY", "svga"},
    {"ScaleEmpty", "GLIMRO_SCALE", ""},
    {"ScaleUnknown", "GLIMRO_SCALE", "nearest"},
    {"ScaleUpperCase", "GLIMRO_SCALE", "Sharp"},
    {"ConsoleEmpty", "GLIMRO_CONSOLE", ""},
    {"ConsoleUnknown", "GLIMRO_CONSOLE", "tty"},
    {"ConsoleWindowWithHeadlessVideo", "GLIMRO_CONSOLE", "window"},  // the video is headless
    {"SnapshotsEmpty", "GLIMRO_SNAPSHOTS", ""},
    {"SnapshotsUnderAFile", "GLIMRO_SNAPSHOTS", "/etc/passwd/shots"},
    {"SnapshotsLongerThanAPath", "GLIMRO_SNAPSHOTS", kFolderTooLong.c_str()},
    {"KeysEmpty", "GLIMRO_KEYS", ""},
    {"KeysBad", "GLIMRO_KEYS", "a,,b"},
    {"PrinterEmpty", "GLIMRO_PRN", ""},
    {"PrinterNoCommand", "GLIMRO_PRN", "|  "},
    {"MemoryEmpty", "GLIMRO_MEMORY", ""},
    {"MemoryTooLarge", "GLIMRO_MEMORY", "655361"},
    {"MemoryFarTooLarge", "GLIMRO_MEMORY", "99999999999999999999"},
    {"MemorySigned", "GLIMRO_MEMORY", "-1"},
    {"MemoryUnit", "GLIMRO_MEMORY", "64k"},
    {"MemoryBlank", "GLIMRO_MEMORY", " 1"},
    {"RenderEmpty", "GLIMRO_RENDER", ""},
    {"RenderUnknown", "GLIMRO_RENDER", "Complete"},
};

class BadSettings : public testing::TestWithParam<BadCase> {};

TEST_P(BadSettings, OneLineNamingTheSettingAndExitCodeTwo) {
  const BadCase& c = GetParam();
  // The line names the setting and says what it accepts.
  std::string want = std::string("^") + c.Setting + " must be [^\n]+\n$";
  // The block runs in a child process, so its setenv calls do not reach the other tests. If
  // LoadSettings accepts the value, std::exit(0) ends the child with a code other than 2 and the
  // row fails. The pattern allows no newline before the last character, so a second line on
  // standard error fails it too.
  EXPECT_EXIT(
      {
        ClearSettings();
        setenv(c.Setting, c.Value, 1);
        LoadSettings();
        std::exit(0);
      },
      testing::ExitedWithCode(2), want);
}

INSTANTIATE_TEST_SUITE_P(Table, BadSettings, testing::ValuesIn(kBadCases), RowName);

// A bad setting after GLIMRO_SNAPSHOTS leaves its folder unmade.
TEST(Settings, BadSettingMakesNoSnapshotFolder) {
  TempTree t;
  const std::string shots = t.Host("shots");
  EXPECT_EXIT(
      {
        ClearSettings();
        setenv("GLIMRO_SNAPSHOTS", shots.c_str(), 1);
        setenv("GLIMRO_MEMORY", "64k", 1);
        LoadSettings();
        std::exit(0);
      },
      testing::ExitedWithCode(2), "^GLIMRO_MEMORY must be ");
  // The child shares the file system with this process, so a folder it had made would be seen
  // here.
  EXPECT_FALSE(t.Exists("shots"));
}

TEST(Settings, DefaultsWhenUnset) {
  ClearSettings();
  Settings s = LoadSettings();
  ASSERT_EQ(s.Dos.Drives.size(), 1u);
  EXPECT_EQ(s.Dos.Drives[0].Letter, 'C');
  EXPECT_EQ(s.Dos.Drives[0].Host, "/");
  EXPECT_EQ(s.Display, "vga");
  EXPECT_EQ(s.Scale, "sharp");
  EXPECT_EQ(s.Console, "auto");
  EXPECT_EQ(s.Snapshots, "");
  EXPECT_FALSE(s.Dos.HasKeys);
  EXPECT_EQ(s.Dos.Printer, "|lp");
  EXPECT_EQ(s.Dos.Memory, 600000u);
}

// LoadSettings reads the environment anew at each call, so the steps build on one another:
// GLIMRO_RENDER stays complete when GLIMRO_DISPLAY is added. The first complete run has no adapter
// set and must therefore write nothing.
TEST(Settings, RenderIsClassicUnlessComplete) {
  ClearSettings();
  EXPECT_FALSE(LoadSettings().Complete);
  setenv("GLIMRO_RENDER", "classic", 1);
  EXPECT_FALSE(LoadSettings().Complete);
  setenv("GLIMRO_RENDER", "complete", 1);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(LoadSettings().Complete);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The adapter setting is still checked, and then ignored with a line saying so.
  setenv("GLIMRO_DISPLAY", "cga", 1);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(LoadSettings().Complete);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "GLIMRO_DISPLAY is ignored with GLIMRO_RENDER=complete\n");
  // Takes the render and adapter values away again for tests that run later in this process.
  ClearSettings();
}

// The line about the ignored adapter is not written ahead of a bad setting read after it:
// the bad value's line is the only one.
TEST(Settings, BadSettingAfterTheIgnoredAdapterIsTheOnlyLine) {
  // The adapter value cga is valid here, so GLIMRO_SCALE is the only reason to stop. The anchor ^
  // fails the test if the line about the ignored adapter comes first.
  EXPECT_EXIT(
      {
        ClearSettings();
        setenv("GLIMRO_RENDER", "complete", 1);
        setenv("GLIMRO_DISPLAY", "cga", 1);
        setenv("GLIMRO_SCALE", "nearest", 1);
        LoadSettings();
        std::exit(0);
      },
      testing::ExitedWithCode(2), "^GLIMRO_SCALE must be [^\n]+\n$");
}

// A decimal number however many zeros lead it.
TEST(Settings, MemoryWithLeadingZeros) {
  ClearSettings();
  setenv("GLIMRO_MEMORY", "0000000000300000", 1);
  EXPECT_EQ(LoadSettings().Dos.Memory, 300000u);
  ClearSettings();
}

TEST(Settings, DefaultVideoDependsOnTheWindow) {
  ClearSettings();
  // Undoes the headless value that ClearSettings has just set, to reach the real default.
  unsetenv("GLIMRO_VIDEO");
  const VideoBackend* full = FindVideoBackend("fullscreen");
  // A backend that is not found and one that is found but not available both lead to headless.
  EXPECT_EQ(LoadSettings().Video, full && full->Available() ? "fullscreen" : "headless");
}

TEST(Settings, ValuesAreTaken) {
  TempTree t;
  t.Dir("pics");
  t.Link("via", "pics");
  ClearSettings();
  // The letter is given in lower case and the folder through a link; the checks below expect 'D'
  // and the link's target.
  std::string drives = "d=" + t.Host("via") + ";C=/";
  setenv("GLIMRO_DRIVES", drives.c_str(), 1);
  setenv("GLIMRO_DISPLAY", "herc", 1);
  // Neither shots nor deeper exists yet, so two levels have to be made.
  std::string shots = t.Host("shots/deeper");
  setenv("GLIMRO_SNAPSHOTS", shots.c_str(), 1);
  setenv("GLIMRO_KEYS", "M,ESC", 1);
  setenv("GLIMRO_PRN", "/dev/null", 1);
  // Zero is a value of its own and must not fall back to the default of 600000.
  setenv("GLIMRO_MEMORY", "0", 1);
  setenv("GLIMRO_SCALE", "fit", 1);
  setenv("GLIMRO_CONSOLE", "terminal", 1);
  Settings s = LoadSettings();
  // Cleared before the checks, because a failing ASSERT leaves the test at once and would leave
  // these values set.
  ClearSettings();
  ASSERT_EQ(s.Dos.Drives.size(), 2u);
  EXPECT_EQ(s.Dos.Drives[0].Letter, 'D');
  // canonical is applied to the expected path too, so a link in the temporary folder's own path
  // does not matter.
  EXPECT_EQ(s.Dos.Drives[0].Host,
            std::filesystem::canonical(t.Host("pics")).string());  // link resolved
  EXPECT_EQ(s.Video, "headless");
  EXPECT_EQ(s.Display, "herc");
  EXPECT_TRUE(t.Exists("shots/deeper"));  // made when missing
  EXPECT_TRUE(s.Dos.HasKeys);
  EXPECT_EQ(s.Dos.Keys.size(), 2u);
  EXPECT_EQ(s.Dos.Printer, "/dev/null");
  EXPECT_EQ(s.Dos.Memory, 0u);
  EXPECT_EQ(s.Scale, "fit");
  EXPECT_EQ(s.Console, "terminal");
}

}  // namespace
