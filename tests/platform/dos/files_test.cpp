// Files of bytes, text files, the printer and the other devices.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos/faults.h"
#include "platform/dos/files.h"
#include "platform/dos/start.h"
#include "platform/dos/text.h"
#include "tests/platform/dos/tree.h"

namespace {

class Files : public testing::Test {
 protected:
  // Starts DOS a second time over the same tree, because the TempTree constructor has already
  // mapped C with a printer of its own. A value starting with '|' is a command to run; other
  // values here are host paths.
  void Printer(const std::string& prn) {
    DosConfig c;
    c.Drives = {{'C', t.Root}};
    c.Printer = prn;
    StartDos(c);
  }
  TempTree t;
};

// Byte i holds i modulo 256, so for files of up to 256 bytes a value read back tells the offset it
// came from.
std::string Bytes(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(i);
  return s;
}

TEST_F(Files, BlockReadsAreShortAtTheEndAndSeekGoesBack) {
  t.File("data.bin", Bytes(100));
  ByteFile f;
  ASSERT_TRUE(OpenByteFile("C:\\DATA.BIN", f));
  uint8_t buf[64];
  EXPECT_EQ(BlockRead(f, buf, 64), 64u);
  // 100 bytes less the first 64 leave 36, so the last one lands in buf[35] and holds 64 + 35 = 99.
  EXPECT_EQ(BlockRead(f, buf, 64), 36u);
  EXPECT_EQ(buf[35], 99);
  EXPECT_EQ(FilePos(f), 100u);
  EXPECT_EQ(BlockRead(f, buf, 64), 0u);
  // Reading at the end does not wear the file out. After the seek buf[9] must be 9; the read
  // before had left 64 + 9 = 73 there, so a stale buffer would show.
  SeekFile(f, 0);
  EXPECT_EQ(BlockRead(f, buf, 10), 10u);
  EXPECT_EQ(buf[9], 9);
  CloseByteFile(f);
  EXPECT_EQ(f.Fd, -1);
}

TEST_F(Files, MemoryFileReadsLikeADiskFile) {
  std::string bytes = Bytes(20);
  ByteFile f;
  OpenMemoryFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), f);
  uint8_t buf[16];
  EXPECT_EQ(BlockRead(f, buf, 16), 16u);
  EXPECT_EQ(BlockRead(f, buf, 16), 4u);
  EXPECT_EQ(buf[3], 19);
  // A position beyond the 20 bytes is accepted, and the read there gives 0 bytes instead of an I/O
  // error.
  SeekFile(f, 30);
  EXPECT_EQ(BlockRead(f, buf, 16), 0u);
}

TEST_F(Files, OpenFailsForWhatIsNoFile) {
  t.Dir("dir");
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
  // plain open would hang the test.
  mkfifo(t.Path("fifo").c_str(), 0644);
  ByteFile f;
  EXPECT_FALSE(OpenByteFile("C:\\MISSING.WPG", f));
  EXPECT_FALSE(OpenByteFile("C:\\DIR", f));
  EXPECT_FALSE(OpenByteFile("C:\\FIFO", f));  // unlisted, and never a hang
  EXPECT_FALSE(OpenByteFile("Q:\\A.WPG", f));
}

// Runs in the child that AsNobody forks, so the answer travels as an exit code: 0 for opened, 1
// for refused. The root is not needed, as the child inherits the drive mapping.
int ReadOnlyOpen(const std::string&) {
  ByteFile f;
  return OpenByteFile("C:\\RO.WPG", f) ? 0 : 1;
}

TEST_F(Files, ReadOnlyFileOpensForReading) {
  t.File("ro.wpg", "x");
  // With no write permission for anyone, the open succeeds for an ordinary user only if it does
  // not ask to write. Root would pass either way.
  chmod(t.Path("ro.wpg").c_str(), 0444);
  int result = -1;
  if (!AsNobody(ReadOnlyOpen, t.Root, result)) GTEST_SKIP() << "no unprivileged user";
  EXPECT_EQ(result, 0);
}

TEST_F(Files, InjectedReadFailureIsADiskReadError) {
  std::string bytes = Bytes(100);
  // The statement runs in a child process, so the fault set in it does not reach later tests. The
  // pattern is anchored at both ends: the child may print nothing but this message.
  EXPECT_EXIT(
      {
        ByteFile f;
        OpenMemoryFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), f);
        Faults().FailReadAfter = 1;
        uint8_t buf[10];
        BlockRead(f, buf, 10);
        BlockRead(f, buf, 10);
      },
      testing::ExitedWithCode(100), "^I/O error 100: Disk read error\n$");
}

TEST_F(Files, TextLinesEndInCrLfAndCreatedNamesAreCut) {
  TextFile f;
  CreateText("C:\\mylist.text", f);
  WriteLine(f, "C:\\PICS\\A.WPG");
  // Each line is on disk as soon as it is written.
  EXPECT_EQ(t.Read("MYLIST.TEX"), "C:\\PICS\\A.WPG\r\n");
  WriteLine(f, "B");
  // A single character gets no CR LF after it, so the form feed is the file's last byte.
  WriteChar(f, '\f');
  CloseText(f);
  EXPECT_EQ(t.Read("MYLIST.TEX"), "C:\\PICS\\A.WPG\r\nB\r\n\f");
}

// An entry that matches without regard to case is emptied and written under the host's own
// spelling, so no second file appears beside it.
TEST_F(Files, CreateReusesAnExistingEntry) {
  t.File("List.txt", "old contents");
  t.File("longname.text", "old");
  TextFile f;
  CreateText("C:\\LIST.TXT", f);
  WriteLine(f, "new");
  CloseText(f);
  EXPECT_EQ(t.Read("List.txt"), "new\r\n");
  EXPECT_FALSE(t.Exists("LIST.TXT"));
  // This name is too long for 8.3, yet the existing entry is found by its full name before any
  // cutting to LONGNAME.TEX.
  CreateText("C:\\longname.text", f);
  CloseText(f);
  EXPECT_EQ(t.Read("longname.text"), "");
  EXPECT_FALSE(t.Exists("LONGNAME.TEX"));
}

TEST_F(Files, ReadLinesWhateverTheirEnds) {
  // CR LF, LF and CR each end one line; taking CR LF as two ends would put an empty line after
  // "one". The last line counts although nothing ends it.
  t.File("lines.txt", "one\r\ntwo\nthree\rfour");
  TextFile f;
  OpenTextRead("C:\\LINES.TXT", f);
  std::string line;
  std::vector<std::string> got;
  while (!TextEof(f) && ReadLine(f, line)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_FALSE(ReadLine(f, line));
  CloseText(f);
}

TEST_F(Files, EraseRemovesTheEntryNotALinksTarget) {
  t.File("a.txt", "a");
  t.Link("l.txt", "a.txt");
  // Exists uses lstat, so a link left dangling would still count as present. The two checks
  // together show that the link went and its target stayed.
  EraseFile("C:\\L.TXT");
  EXPECT_FALSE(t.Exists("l.txt"));
  EXPECT_TRUE(t.Exists("a.txt"));
  EraseFile("C:\\A.TXT");
  EXPECT_FALSE(t.Exists("a.txt"));
}

// Code 2 is a missing file, 3 a path that cannot be used (no such folder, no such drive, a
// wildcard in the name) and 5 a folder where a file is wanted.
TEST_F(Files, FailuresOfTextFilesAreIoErrors) {
  t.Dir("dir");
  EXPECT_EXIT(EraseFile("C:\\MISSING.TXT"), testing::ExitedWithCode(2), "I/O error 2:");
  TextFile f;
  EXPECT_EXIT(OpenTextRead("C:\\MISSING.TXT", f), testing::ExitedWithCode(2), "I/O error 2:");
  EXPECT_EXIT(CreateText("C:\\NODIR\\X.TXT", f), testing::ExitedWithCode(3), "I/O error 3:");
  EXPECT_EXIT(CreateText("Q:\\X.TXT", f), testing::ExitedWithCode(3), "I/O error 3:");
  EXPECT_EXIT(CreateText("C:\\DIR", f), testing::ExitedWithCode(5), "I/O error 5:");
  EXPECT_EXIT(CreateText("C:\\A*.TXT", f), testing::ExitedWithCode(3), "I/O error 3:");
}

// A failing CreateText ends the child with the DOS error as its exit code, so the return of 0 is
// reached only if the file was created.
int CreateInLocked(const std::string&) {
  TextFile f;
  CreateText("C:\\LOCKED\\LIST.TXT", f);
  return 0;
}

TEST_F(Files, CreatingInAReadOnlyFolderIsAccessDenied) {
  t.Dir("locked");
  chmod(t.Path("locked").c_str(), 0555);
  int result = -1;
  if (!AsNobody(CreateInLocked, t.Root, result)) GTEST_SKIP() << "no unprivileged user";
  EXPECT_EQ(result, 5);
}

TEST_F(Files, DevicesWhateverFolderAndExtension) {
  Printer(t.Path("printed"));
  TextFile f;
  CreateText("prn", f);
  WriteLine(f, "one");
  CloseText(f);
  EXPECT_EQ(t.Read("printed"), "one\r\n");
  // There is no folder SOME in the tree; the device name is recognized before the folder matters.
  // The file then holds only the form feed, so each opening starts the output afresh.
  CreateText("C:\\SOME\\LPT1.TXT", f);
  WriteChar(f, '\f');
  CloseText(f);
  EXPECT_EQ(t.Read("printed"), "\f");
  CreateText("c:\\nul.wpg", f);
  WriteLine(f, "nothing");
  CloseText(f);
  EXPECT_FALSE(t.Exists("NUL.WPG"));
  OpenTextRead("NUL", f);
  EXPECT_TRUE(TextEof(f));
}

TEST_F(Files, PrinterCommandGetsTheLinesOnItsInput) {
  // dd copies its standard input to the file named by of=, which makes the bytes the command
  // received readable after the close.
  Printer("|dd status=none of=" + t.Path("out"));
  TextFile f;
  CreateText("PRN", f);
  WriteLine(f, "line");
  WriteChar(f, '\f');
  CloseText(f);  // waits for the command
  EXPECT_EQ(t.Read("out"), "line\r\n\f");
}

TEST_F(Files, PrinterFailures) {
  TextFile f;
  EXPECT_EXIT(
      {
        Printer("|/nonexistent/printer-command");
        CreateText("PRN", f);
      },
      testing::ExitedWithCode(152), "^I/O error 152: Drive not ready\n$");
  // This command starts but exits with a nonzero code, which gives 160; the one above cannot be
  // run at all, which gives 152.
  EXPECT_EXIT(
      {
        Printer("|false");
        CreateText("PRN", f);
        CloseText(f);
      },
      testing::ExitedWithCode(160), "^I/O error 160: Device write fault\n$");
  // A command that reads nothing breaks the pipe once its buffer is full.
  EXPECT_EXIT(
      {
        InitDos();  // SIGPIPE ignored, as in the program
        Printer("|true");
        CreateText("PRN", f);
        for (int i = 0; i < 100000; ++i) WriteLine(f, std::string(70, 'x'));
      },
      testing::ExitedWithCode(160), "^I/O error 160: Device write fault\n$");
  // /dev/full can be opened but refuses every write for lack of space. A failed write to a file
  // gives 101, where a failed command gives 160.
  EXPECT_EXIT(
      {
        Printer("/dev/full");
        CreateText("PRN", f);
        WriteLine(f, "x");
      },
      testing::ExitedWithCode(101), "^I/O error 101: Disk write error\n$");
}

}  // namespace
