// Whole-program runs against a failing outside world: files and folders that vanish or
// cannot be read, a read-only current directory, a full disk, broken printers, an output
// closed early, signals in every phase, and hostile names and paths. Each run is its own
// process in its own temporary tree, watched and steered while it runs.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <thread>

#include "platform/dos/drives.h"
#include "tests/e2e/program.h"
#include "tests/support/rowname.h"
#include "tests/support/samples.h"
#include "tests/support/wpgwriter.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Input { Pipe, Pty };

struct Spawn {
  std::vector<std::string> Args = {};
  std::vector<std::pair<std::string, std::string>> Env = {};
  Input In = Input::Pipe;
  std::string Typed = "";    // written to a piped input at the start
  bool CloseInput = false;   // the piped input ends after Typed
  std::string Dir = "";      // working directory below the tree's root
  bool AsNobody = false;     // run unprivileged when the tests run as root
  long FileSizeLimit = -1;   // bytes; SIGXFSZ ignored, so the write fails with EFBIG
  bool Controlling = false;  // Pty: a session of its own with the pty as its terminal
};

struct Ending {
  bool Exited = false;  // ended by exit, not killed by a signal
  int Code = -1;        // exit code; -1 when the run had to be killed after the time limit
  std::string Out, Err;
};

// One run of build/glimro: standard input a pipe or a pty the test writes to, standard
// output and error pipes the test reads while the program runs.
class Program {
 public:
  Program(const TempTree& tree, const Spawn& s) {
    int in[2] = {-1, -1}, out[2], err[2];
    if (s.In == Input::Pty) {
      if (openpty(&in[1], &in[0], nullptr, nullptr, nullptr) != 0) std::abort();
      fcntl(in[1], F_SETFD, FD_CLOEXEC);
      fcntl(in[0], F_SETFD, FD_CLOEXEC);
      tcgetattr(in[0], &saved_);
    } else if (pipe2(in, O_CLOEXEC) != 0) {
      std::abort();
    }
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) std::abort();

    std::vector<std::string> argv = {GLIMRO_BIN}, env;
    argv.insert(argv.end(), s.Args.begin(), s.Args.end());
    std::vector<std::pair<std::string, std::string>> vars = {{"PATH", "/usr/bin:/bin"},
                                                             {"GLIMRO_VIDEO", "headless"},
                                                             {"GLIMRO_DRIVES", "C=" + tree.Root()}};
    for (const auto& [k, v] : s.Env) {
      bool replaced = false;
      for (auto& var : vars) {
        if (var.first == k) var.second = v, replaced = true;
      }
      if (!replaced) vars.emplace_back(k, v);
    }
    for (const auto& [k, v] : vars) env.push_back(k + "=" + v);
    const std::string dir = tree.Host(s.Dir);

    signal(SIGPIPE, SIG_IGN);  // the test writes keys to a program that may have ended
    pid_ = fork();
    if (pid_ == 0) {
      signal(SIGPIPE, SIG_DFL);
      std::vector<char*> a, e;
      for (std::string& x : argv) a.push_back(x.data());
      for (std::string& x : env) e.push_back(x.data());
      a.push_back(nullptr);
      e.push_back(nullptr);
      if (s.Controlling && (setsid() < 0 || ioctl(in[0], TIOCSCTTY, 0) != 0)) _exit(126);
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(err[1], 2);
      if (chdir(dir.c_str()) != 0) _exit(126);
      if (s.FileSizeLimit >= 0) {
        signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
        const rlimit limit{static_cast<rlim_t>(s.FileSizeLimit),
                           static_cast<rlim_t>(s.FileSizeLimit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
      }
      if (s.AsNobody && geteuid() == 0) {
        const gid_t nogroup = 65534;
        const uid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setresgid(nogroup, nogroup, nogroup) != 0 ||
            setresuid(nobody, nobody, nobody) != 0) {
          _exit(126);
        }
      }
      execve(a[0], a.data(), e.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
    input_ = in[1];
    if (s.In == Input::Pty) {
      terminal_ = in[0];  // kept, to read the terminal's settings
    } else {
      close(in[0]);
    }
    Type(s.Typed);
    if (s.CloseInput) CloseInput();
  }
  ~Program() {
    if (!ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {input_, out_, err_, terminal_}) {
      if (fd >= 0) close(fd);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // A program that has just ended breaks the pipe; that is no failure of the test.
  void Type(const std::string& bytes) {
    if (!bytes.empty() && write(input_, bytes.data(), bytes.size()) < 0 && errno != EPIPE) {
      ADD_FAILURE() << "input";
    }
  }
  void CloseInput() {
    close(input_);
    input_ = -1;
  }
  void Signal(int sig) { kill(pid_, sig); }
  bool Ended() { return Reap(); }
  // Closes the reading end of standard output, as a reader that quits early does.
  void CloseOutput() {
    close(out_);
    out_ = -1;
  }
  const std::string& Out() const { return ending_.Out; }
  // The terminal's settings now (Pty only).
  termios Terminal() const {
    termios t{};
    tcgetattr(terminal_, &t);
    return t;
  }
  const termios& TerminalAtStart() const { return saved_; }

  // Reads the output until done() holds or the program ends; false after ms milliseconds.
  bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
    const auto limit = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < limit) {
      if (done()) return true;
      if (Reap()) return done();
      Pump(5);
    }
    return false;
  }
  // Waits for the end (killing the program after ms milliseconds) and drains its output.
  Ending Wait(int ms = 30000) {
    if (!WaitFor([] { return false; }, ms) && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      ended_ = true;
      ending_.Code = -1;
    }
    const auto limit = Clock::now() + std::chrono::seconds(5);
    while ((out_ >= 0 || err_ >= 0) && Clock::now() < limit) Pump(10);
    return ending_;
  }

 private:
  bool Reap() {
    if (ended_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    ended_ = true;
    ending_.Exited = WIFEXITED(status);
    ending_.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  }
  void Pump(int ms) {
    pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (poll(p, 2, ms) <= 0) return;
    Drain(out_, p[0].revents, ending_.Out);
    Drain(err_, p[1].revents, ending_.Err);
  }
  static void Drain(int& fd, short revents, std::string& to) {
    if (fd < 0 || revents == 0) return;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      to.append(buf, static_cast<size_t>(n));
    } else {
      close(fd);
      fd = -1;
    }
  }

  pid_t pid_ = -1;
  int input_ = -1, out_ = -1, err_ = -1, terminal_ = -1;
  termios saved_{};
  bool ended_ = false;
  Ending ending_;
};

std::string Shot(int n) {
  char name[24];
  std::snprintf(name, sizeof name, "snap/%04d.png", n);
  return name;
}

// Snapshots written so far in the tree's snap folder.
int Shots(const TempTree& tree) {
  int n = 0;
  while (tree.Exists(Shot(n + 1))) ++n;
  return n;
}

// A snapshot folder the program may write as any user.
std::pair<std::string, std::string> SnapFolder(const TempTree& tree) {
  tree.Dir("snap");
  chmod(tree.Host("snap").c_str(), 0777);
  return {"GLIMRO_SNAPSHOTS", tree.Host("snap")};
}

// The terminal's line settings as they were before the run.
void ExpectTerminalRestored(const Program& p) {
  const termios now = p.Terminal(), before = p.TerminalAtStart();
  const tcflag_t line = ICANON | ECHO | ISIG;
  EXPECT_EQ(now.c_lflag & line, before.c_lflag & line);
  EXPECT_EQ(now.c_iflag & ICRNL, before.c_iflag & ICRNL);
  EXPECT_NE(now.c_lflag & ICANON, 0u);
}

bool Raw(const Program& p) {
  return (p.Terminal().c_lflag & (ICANON | ECHO)) == 0;
}

}  // namespace

namespace {

// The walk of R as an unprivileged user: an unreadable picture and a picture gone before
// its turn are passed over in silence; the directory being shown is removed, and the
// walk climbs on to the next directory that is still there.
TEST(Faults, WalkPassesOverWhatVanishesOrCannotBeRead) {
  TempTree tree;
  for (const char* f :
       {"R/A.WPG", "R/LOCKED.WPG", "R/X/S1/B.WPG", "R/X/S1/B2.WPG", "R/X/S2/C.WPG", "R/Y/D.WPG"}) {
    tree.File(f, Picture());
  }
  chmod(tree.Root().c_str(), 0777);  // MarkFile goes here
  chmod(tree.Host("R/LOCKED.WPG").c_str(), 0);
  Program p(tree, {{"C:\\R", "/S"}, {SnapFolder(tree)}, Input::Pipe, "", false, "", true});
  ASSERT_TRUE(p.WaitFor([&] { return tree.Exists(Shot(1)); }));
  p.Type("M");
  ASSERT_TRUE(p.WaitFor([&] { return tree.Exists(Shot(2)); }));
  EXPECT_EQ(tree.Read("MARKED$$.$$$"), Lines({"C:\\R\\A.WPG"}));
  // B is on the screen: its folder goes, B2 with it, before B2's turn.
  std::filesystem::remove_all(tree.Host("R/X/S1"));
  p.Type("M");
  ASSERT_TRUE(p.WaitFor([&] { return tree.Exists(Shot(3)); }));
  p.Type("M");
  ASSERT_TRUE(p.WaitFor([&] { return p.Out().find("Do you wish") != std::string::npos; }));
  // Typed until taken: a key that comes before the question's flush is dropped.
  for (int i = 0; i < 100 && !p.WaitFor([&] { return p.Ended(); }, 200); ++i) p.Type("n");
  const Ending e = p.Wait();
  // S2 came after the removed S1 in X's listing, so the climb passes it over.
  EXPECT_EQ(e.Out, std::string(kBanner) +
                       Listed({"C:\\R\\A.WPG", "C:\\R\\X\\S1\\B.WPG", "C:\\R\\Y\\D.WPG"}));
  EXPECT_EQ(e.Err, "");
  EXPECT_EQ(e.Code, 0);
  EXPECT_EQ(Shots(tree), 3);
  EXPECT_FALSE(tree.Exists("MARKED$$.$$$"));
}

// A read that fails after a successful open, in the middle of the show: a process's own
// memory file is a regular file whose first block cannot be read.
TEST(Faults, ReadErrorAfterOpenEndsWithTheReport) {
  TempTree tree;
  Program p(tree, {{"C:\\MEM"}, {{"GLIMRO_DRIVES", "C=/proc/self"}}, Input::Pty});
  const Ending e = p.Wait();
  EXPECT_EQ(e.Out, kBanner);
  EXPECT_EQ(e.Err, "I/O error 100: Disk read error\n");
  EXPECT_TRUE(e.Exited);
  EXPECT_EQ(e.Code, 100);
  ExpectTerminalRestored(p);
}

// MarkFile in a read-only current directory: the report, after graphics mode is left and
// the terminal, raw during the show, is restored.
TEST(Faults, MarkFileThatCannotBeCreated) {
  TempTree tree;
  tree.File("HERE/A.WPG", Picture());
  chmod(tree.Root().c_str(), 0755);
  chmod(tree.Host("HERE").c_str(), 0555);
  Program p(tree, {{"C:\\HERE"}, {SnapFolder(tree)}, Input::Pty, "", false, "HERE", true});
  ASSERT_TRUE(p.WaitFor([&] { return tree.Exists(Shot(1)); }));
  EXPECT_TRUE(Raw(p));
  p.Type("M");
  const Ending e = p.Wait();
  EXPECT_EQ(e.Out, kBanner);
  EXPECT_EQ(e.Err, "I/O error 5: File access denied\n");
  EXPECT_EQ(e.Code, 5);
  EXPECT_FALSE(tree.Exists("HERE/MARKED$$.$$$"));
  ExpectTerminalRestored(p);
}

// The disk fills up at MarkFile's third line: the two earlier marks are on disk.
TEST(Faults, FullDiskKeepsTheEarlierMarks) {
  TempTree tree;
  for (const char* f : {"A.WPG", "B.WPG", "C.WPG"}) tree.File(f, Picture());
  const std::string marks = Lines({"C:\\A.WPG", "C:\\B.WPG"});
  Spawn s{{}, {{"GLIMRO_KEYS", "M,M,M"}}, Input::Pipe, "\n", true};
  s.FileSizeLimit = static_cast<long>(marks.size());
  const Ending e = Program(tree, s).Wait();
  EXPECT_EQ(e.Out, std::string(kBanner) + kPrompt + "*.wpg): ");
  EXPECT_EQ(e.Err, "I/O error 101: Disk write error\n");
  EXPECT_EQ(e.Code, 101);
  EXPECT_EQ(tree.Read("MARKED$$.$$$"), marks);
}

struct PrinterCase {
  const char* Name;
  const char* Prn;
  int Code;
  const char* Report;
};

// Rows print as their names in test listings.
void PrintTo(const PrinterCase& c, std::ostream* os) {
  *os << c.Name;
}

const PrinterCase kPrinters[] = {
    {"DeviceFull", "/dev/full", 101, "I/O error 101: Disk write error\n"},
    {"CommandMissing", "|/nonexistent/printer -P lp", 152, "I/O error 152: Drive not ready\n"},
    {"CommandFails", "|false", 160, "I/O error 160: Device write fault\n"},
};

class Printers : public testing::TestWithParam<PrinterCase> {};

// The list printed after the show to a printer that fails: the report, and the mark still
// in MarkFile.
TEST_P(Printers, FailureIsReportedAndTheMarksStay) {
  const PrinterCase& c = GetParam();
  TempTree tree;
  tree.File("A.WPG", Picture());
  const Ending e =
      Program(tree,
              {{}, {{"GLIMRO_KEYS", "M,ENTER"}, {"GLIMRO_PRN", c.Prn}}, Input::Pipe, "\n\n", true})
          .Wait();
  EXPECT_EQ(e.Out,
            std::string(kBanner) + kPrompt + "*.wpg): " + Listed({"C:\\A.WPG"}) + kFileQuestion);
  EXPECT_EQ(e.Err, c.Report);
  EXPECT_EQ(e.Code, c.Code);
  EXPECT_EQ(tree.Read("MARKED$$.$$$"), Lines({"C:\\A.WPG"}));
}

INSTANTIATE_TEST_SUITE_P(Faults, Printers, testing::ValuesIn(kPrinters), RowName);

// Standard output closed by its reader after the first line (as "| head -1" does): the
// show, the marked list and the printing go on, and the run ends normally.
TEST(Faults, OutputClosedEarlyTheShowGoesOn) {
  TempTree tree;
  tree.File("A.WPG", Picture());
  tree.File("B.WPG", Picture());
  Program p(
      tree,
      {{"C:\\"}, {SnapFolder(tree), {"GLIMRO_KEYS", "M,M,y"}}, Input::Pipe, "list.txt\n", true});
  // The banner's first line is empty; the rest comes after the two-second pause.
  ASSERT_TRUE(p.WaitFor([&] { return !p.Out().empty(); }));
  p.CloseOutput();
  const Ending e = p.Wait();
  EXPECT_EQ(e.Out.substr(0, 1), "\n");
  EXPECT_EQ(e.Err, "");
  EXPECT_EQ(e.Code, 0);
  EXPECT_EQ(Shots(tree), 2);
  EXPECT_EQ(tree.Read("LIST.TXT"), Lines({"C:\\A.WPG", "C:\\B.WPG"}) + "\f");
  EXPECT_FALSE(tree.Exists("MARKED$$.$$$"));
}

// A picture that takes seconds to draw: polygons whose every edge crosses the whole
// screen, each record some milliseconds of filling, with a key poll after each.
Bytes SlowPicture() {
  constexpr int Vertices = 2000, Polygons = 150;
  Bytes poly = Words({Vertices});
  for (int i = 0; i < Vertices; ++i) {
    const Bytes pt = Points(
        {{static_cast<uint16_t>(i * 640 / Vertices), static_cast<uint16_t>(i % 2 ? 480 : 0)}});
    poly.insert(poly.end(), pt.begin(), pt.end());
  }
  WpgWriter w(640, 480);
  for (int i = 0; i < Polygons; ++i) {
    w.Record(1, FillAttributes(1, static_cast<uint8_t>(1 + i % 15)));
    w.Record(8, poly);
  }
  return w.End().Data();
}

enum class Phase { Wait, Drawing, Question };

struct SignalCase {
  const char* Name;
  Phase When;
  bool CtrlC;  // SIGINT typed as Ctrl-C on the terminal; otherwise SIGTERM sent
};

// Rows print as their names in test listings.
void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << c.Name;
}

const SignalCase kSignals[] = {
    {"TermAtWait", Phase::Wait, false},          {"CtrlCAtWait", Phase::Wait, true},
    {"TermWhileDrawing", Phase::Drawing, false}, {"CtrlCWhileDrawing", Phase::Drawing, true},
    {"TermAtQuestion", Phase::Question, false},  {"CtrlCAtQuestion", Phase::Question, true},
};

class Signals : public testing::TestWithParam<SignalCase> {};

// A picture marked, then the signal in the chosen phase: the program ends at once with
// 143 or 130, silently, the terminal restored and the mark in MarkFile.
TEST_P(Signals, EndPromptlyKeepingTheMarks) {
  const SignalCase& c = GetParam();
  TempTree tree;
  tree.File("A.WPG", Picture());
  tree.File("B.WPG", c.When == Phase::Drawing ? SlowPicture() : Picture());
  Spawn s{{"C:\\"}, {SnapFolder(tree)}, Input::Pty};
  s.Controlling = true;
  Program p(tree, s);
  ASSERT_TRUE(p.WaitFor([&] { return tree.Exists(Shot(1)); }));
  EXPECT_TRUE(Raw(p));
  p.Type("M");
  const std::string mark = Lines({"C:\\A.WPG"});
  ASSERT_TRUE(p.WaitFor([&] { return tree.Read("MARKED$$.$$$") == mark; }));
  std::string out = kBanner;
  if (c.When == Phase::Drawing) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_FALSE(tree.Exists(Shot(2)));
  } else {
    ASSERT_TRUE(p.WaitFor([&] { return tree.Exists(Shot(2)); }));
  }
  if (c.When == Phase::Question) {
    p.Type("\x1b");
    out += Listed({"C:\\A.WPG"});
    out.pop_back();  // the line ends after the answer
    ASSERT_TRUE(p.WaitFor([&] { return p.Out() == out; })) << p.Out();
  }
  const auto sent = Clock::now();
  if (c.CtrlC) {
    p.Type("\x03");
  } else {
    p.Signal(SIGTERM);
  }
  const Ending e = p.Wait();
  EXPECT_LT(Clock::now() - sent, std::chrono::seconds(2));
  EXPECT_TRUE(e.Exited);
  EXPECT_EQ(e.Code, c.CtrlC ? 130 : 143);
  EXPECT_EQ(e.Out, out);
  EXPECT_EQ(e.Err, "");
  EXPECT_EQ(tree.Read("MARKED$$.$$$"), mark);
  EXPECT_EQ(Shots(tree), c.When == Phase::Drawing ? 1 : 2);
  ExpectTerminalRestored(p);
}

INSTANTIATE_TEST_SUITE_P(Faults, Signals, testing::ValuesIn(kSignals), RowName);

// Hostile names and paths in one walk: host names with control characters, a backslash and
// invalid UTF-8 are shown under their aliases, a FIFO named like a picture is never opened, links
// leading out of the drive are not followed, and a 300-character FileSpec whose first 79
// characters climb past the root with ".." names C:\\H.
TEST(Faults, HostileNamesAndPathsStayInsideTheDrive) {
  TempTree tree;
  for (const char* f : {"drive/H/a\x01"
                        "b.wpg",
                        "drive/H/back\\sl.wpg", "drive/H/new\nline.wpg", "drive/H/\xff\xfe.wpg",
                        "outside/O.WPG", "outside/DIR/X.WPG"}) {
    tree.File(f, Picture());
  }
  ASSERT_EQ(mkfifo(tree.Host("drive/H/FIFO.WPG").c_str(), 0644), 0);
  std::filesystem::create_symlink("../../outside/O.WPG", tree.Host("drive/H/OUT.WPG"));
  std::filesystem::create_directory_symlink(tree.Host("outside/DIR"), tree.Host("drive/H/ODIR"));
  std::string spec = "C:";
  for (int i = 0; i < 25; ++i) spec += "\\..";
  spec += "\\H";
  ASSERT_EQ(spec.size(), MaxPath);
  while (spec.size() < 300) spec += "\\NOPE";
  spec.resize(300);
  const Ending e = Program(tree, {{spec, "/S"},
                                  {{"GLIMRO_DRIVES", "C=" + tree.Host("drive")},
                                   SnapFolder(tree),
                                   {"GLIMRO_KEYS", "M,M,M,M,n"}},
                                  Input::Pipe,
                                  "",
                                  true,
                                  "drive"})
                       .Wait();
  EXPECT_EQ(e.Out, std::string(kBanner) + Listed({"C:\\H\\A_B~1.WPG", "C:\\H\\BACK_S~1.WPG",
                                                  "C:\\H\\NEW_LI~1.WPG", "C:\\H\\__~1.WPG"}));
  EXPECT_EQ(e.Err, "");
  EXPECT_EQ(e.Code, 0);
  EXPECT_EQ(Shots(tree), 4);
  EXPECT_FALSE(tree.Exists("drive/MARKED$$.$$$"));
}

struct DefaultDirCase {
  const char* Name;
  std::string Typed;  // the answer to the file prompt
  const char* Keys;
  std::string Marked;  // the one name marked and listed
  int Shots;
};

// Rows print as their names in test listings.
void PrintTo(const DefaultDirCase& c, std::ostream* os) {
  *os << c.Name;
}

// Two folders of long host names in the root, one the first 64 characters of the other.
const std::string kShort = "LongName" + std::string(56, 'x');
const std::string kLong = kShort + std::string(11, 'y');

const DefaultDirCase kDefaultDirs[] = {
    // DefaultDir is the first 79 characters: C:\ + the long folder + \, expanded to aliases.
    {"EmptyAnswer", "\n", "M,x,n", "C:\\LONGNA~2\\P.WPG", 2},
    // A name found nowhere is looked for in DefaultDir cut to 67 characters: the short
    // folder, as typed; the pattern is the name cut to 8.3. The listed line is cut to 79.
    {"NameFoundNowhere", "picture-longname.wpgx\n", "M,n",
     ("C:\\" + kShort + "\\PICTURE-.WPG").substr(0, MaxPath), 1},
};

class DefaultDirs : public testing::TestWithParam<DefaultDirCase> {};

// A "wpg" variable of 1000 characters: cut to 79 for DefaultDir, the prompt shows it, and
// the selection follows the cuts.
TEST_P(DefaultDirs, LongWpgVariableIsCut) {
  const DefaultDirCase& c = GetParam();
  TempTree tree;
  tree.File(kShort + "/PICTURE-.WPG", Picture());
  tree.File(kLong + "/P.WPG", Picture());
  tree.File(kLong + "/PICTURE-.WPG", Picture());
  std::string wpg = "C:\\" + kLong + "\\";
  while (wpg.size() < 1000) wpg += "NOPE\\";
  wpg.resize(1000);
  const Ending e = Program(tree, {{},
                                  {{"WPG", wpg}, SnapFolder(tree), {"GLIMRO_KEYS", c.Keys}},
                                  Input::Pipe,
                                  c.Typed,
                                  true})
                       .Wait();
  EXPECT_EQ(e.Out,
            std::string(kBanner) + kPrompt + "C:\\" + kLong + "\\*.wpg): " + Listed({c.Marked}));
  EXPECT_EQ(e.Err, "");
  EXPECT_EQ(e.Code, 0);
  EXPECT_EQ(Shots(tree), c.Shots);
}

INSTANTIATE_TEST_SUITE_P(Faults, DefaultDirs, testing::ValuesIn(kDefaultDirs), RowName);

}  // namespace
