// Text files and the DOS devices. Lines written end in CR LF and go out at once; lines
// read end at CR LF, LF or CR. PRN and LPT1 are the printer (GLIMRO_PRN: a host file, or a
// command started at the open and waited for at the close), CON the console, NUL nothing.
// A created file gets its DOS name as its host name unless an entry of that name exists.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/codes.h"
#include "platform/dos/console.h"
#include "platform/dos/exit.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/search.h"
#include "platform/dos/state.h"
#include "platform/dos/text.h"

// The printer command gets this program's own environment through posix_spawnp; POSIX leaves the
// declaration to the program.
extern char** environ;

namespace {

// DiskFile is 0, the Kind of a fresh TextFile, so a closed file counts as a disk file without a
// descriptor and WriteBytes refuses it with EBADF.
enum Kind { DiskFile = 0, Printer = 1, Console = 2, NullDevice = 3 };

constexpr int DriveNotReady = 152;
constexpr int DeviceWriteFault = 160;
constexpr size_t MaxReadLine = 255;  // longer lines are cut; the rest of the line is skipped

// The device a DOS name stands for, whatever folder or extension it carries; -1 for none.
int DeviceOf(const std::string& dosPath) {
  // "C:\OUT\prn.txt" is cut after the last separator to "prn.txt", then at its first dot to "PRN",
  // so it is the printer and no file of that name.
  size_t cut = dosPath.find_last_of("\\/:");
  std::string name = dosPath.substr(cut == std::string::npos ? 0 : cut + 1);
  name = UpperAscii(name.substr(0, name.find('.')));
  if (name == "PRN" || name == "LPT1") return Printer;
  if (name == "CON") return Console;
  if (name == "NUL") return NullDevice;
  return -1;
}

void OpenPrinter(TextFile& file) {
  const std::string& prn = Dos().Printer;
  file.Kind = Printer;
  // An empty setting also comes here; open then fails and IoError gets the code.
  if (prn.empty() || prn[0] != '|') {
    file.Host = prn;
    file.Fd = open(prn.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file.Fd < 0) IoError(IoCode(errno, true));
    return;
  }
  // The command is split at blanks and no shell sees it, so quotes are ordinary characters: "|lp
  // -s" gives "lp" and "-s". Runs of blanks give no empty words.
  std::vector<std::string> words;
  size_t i = 1;
  while (i < prn.size()) {
    size_t j = prn.find(' ', i);
    if (j == std::string::npos) j = prn.size();
    if (j > i) words.push_back(prn.substr(i, j - i));
    i = j + 1;
  }
  if (words.empty()) IoError(DriveNotReady);
  // These pointers lead into words, which must stay unchanged until the spawn is done.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  // Close-on-exec keeps the write end out of the command. With a copy of its own it would never
  // see the end of its input, and CloseText would wait for ever.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) IoError(DriveNotReady);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  pid_t child = -1;
  int err = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the read end held only by the command, a write after it has ended fails instead of
  // filling the pipe.
  close(pipeFds[0]);
  if (err != 0) {
    close(pipeFds[1]);
    IoError(DriveNotReady);
  }
  file.Fd = pipeFds[1];
  file.Child = child;
  file.Host = prn;
}

void WriteBytes(TextFile& file, const char* data, size_t size) {
  CheckSignals();
  if (file.Kind == NullDevice) return;
  if (file.Kind == Console) {
    WriteAll(1, data, size);
    return;
  }
  if (file.Fd < 0) IoError(IoCode(EBADF, true));
  // A write may take only part of the data, so the loop goes on with what is left.
  while (size > 0) {
    ssize_t n = write(file.Fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (file.Kind == Printer && file.Child >= 0) IoError(DeviceWriteFault);
      IoError(IoCode(errno, true));
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Reads more of the file into ReadAhead; false at the end of the file.
bool Fill(TextFile& file) {
  if (file.AtEnd) return false;
  char buf[4096];
  while (true) {
    // Checked on each turn, so a read cut short by a signal looks at the flag before it starts
    // again.
    CheckSignals();
    ssize_t n = read(file.Fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) IoError(IoCode(errno, false));
    if (n == 0) {
      file.AtEnd = true;
      return false;
    }
    file.ReadAhead.append(buf, static_cast<size_t>(n));
    return true;
  }
}

}  // namespace

void CreateText(const std::string& dosPath, TextFile& file) {
  // The old state is dropped without closing its descriptor, so an open file must go through
  // CloseText first.
  file = TextFile{};
  int device = DeviceOf(dosPath);
  if (device == Printer) return OpenPrinter(file);
  if (device >= 0) {
    file.Kind = device;
    return;
  }
  Resolved r;
  int code = ResolvePath(dosPath, r);
  if (code == DosInvalidDrive) IoError(DosPathNotFound);
  if (code == DosFileNotFound) {
    // "longfilename.text" becomes "LONGFILE.TEX".
    std::string name = CreatedName(r.Last);
    if (name.empty()) IoError(DosPathNotFound);
    // An entry may answer to the cut name already (a long name's own 8.3 name).
    ListingRef listing;
    if (ListDirectory(r.Drive->Host, r.Parent, listing) != DosOk) IoError(DosPathNotFound);
    if (const DirEntry* e = FindEntry(*listing, name)) {
      r.Host = e->Path;
      r.Attr = e->Attr;
    } else {
      // The root already ends in a slash, and a second one would be added without this case.
      r.Host = r.Parent == "/" ? "/" + name : r.Parent + "/" + name;
    }
  } else if (code != DosOk) {
    IoError(code);
  }
  if (r.Attr & AttrDirectory) IoError(DosAccessDenied);
  file.Kind = DiskFile;
  file.Host = r.Host;
  file.Fd = open(r.Host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file.Fd < 0) IoError(IoCode(errno, true));
}

void OpenTextRead(const std::string& dosPath, TextFile& file) {
  file = TextFile{};
  int device = DeviceOf(dosPath);
  if (device == Printer) IoError(DosAccessDenied);
  if (device >= 0) {
    file.Kind = device;
    file.AtEnd = device == NullDevice;
    // The descriptor is only borrowed: CloseText leaves a console's descriptor open.
    if (device == Console) file.Fd = Keys().Input;
    return;
  }
  Resolved r;
  int code = ResolvePath(dosPath, r);
  if (code == DosInvalidDrive) IoError(DosPathNotFound);
  if (code != DosOk) IoError(code);
  if (r.Attr & AttrDirectory) IoError(DosAccessDenied);
  file.Kind = DiskFile;
  file.Host = r.Host;
  file.Fd = open(r.Host.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.Fd < 0) IoError(IoCode(errno, false));
}

bool ReadLine(TextFile& file, std::string& line) {
  line.clear();
  if (file.Kind == Console) {
    line = ConsoleReadLine();
    return true;
  }
  if (file.Kind != DiskFile) return false;
  // Nothing left at all is the end of the file; an empty line still has its line end in ReadAhead
  // and returns true.
  if (file.ReadAhead.empty() && !Fill(file)) return false;
  while (true) {
    size_t end = file.ReadAhead.find_first_of("\r\n");
    if (end != std::string::npos) {
      line += file.ReadAhead.substr(0, end);
      char c = file.ReadAhead[end];
      file.ReadAhead.erase(0, end + 1);
      if (c == '\r') {
        // The CR may be the last byte read so far. Without this read, an LF arriving next would
        // count as another, empty line.
        if (file.ReadAhead.empty()) Fill(file);
        if (!file.ReadAhead.empty() && file.ReadAhead[0] == '\n') file.ReadAhead.erase(0, 1);
      }
      break;
    }
    line += file.ReadAhead;
    file.ReadAhead.clear();
    // A last line without a line end is still returned; the next call returns false.
    if (!Fill(file)) break;
  }
  if (line.size() > MaxReadLine) line.resize(MaxReadLine);
  return true;
}

void WriteLine(TextFile& file, const std::string& line) {
  std::string text = line + "\r\n";
  WriteBytes(file, text.data(), text.size());
}

void WriteChar(TextFile& file, char c) {
  WriteBytes(file, &c, 1);
}

bool TextEof(TextFile& file) {
  if (file.Kind == NullDevice) return true;
  if (file.Kind != DiskFile) return false;
  // Finding the end may take a read; its bytes stay in ReadAhead for ReadLine.
  return file.ReadAhead.empty() && !Fill(file);
}

void CloseText(TextFile& file) {
  if (file.Kind == DiskFile || file.Kind == Printer) {
    if (file.Fd >= 0) close(file.Fd);
  }
  // The pipe is closed before the wait, as the command may run until its input ends. The child is
  // copied out and the file reset first, so a failure reported below leaves it already closed.
  int child = file.Child;
  file = TextFile{};
  if (child < 0) return;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) IoError(DeviceWriteFault);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) IoError(DeviceWriteFault);
}

void EraseFile(const std::string& dosPath) {
  if (DeviceOf(dosPath) >= 0) IoError(DosAccessDenied);
  Resolved r;
  int code = ResolvePath(dosPath, r);
  if (code == DosInvalidDrive) IoError(DosPathNotFound);
  if (code != DosOk) IoError(code);
  if (r.Attr & AttrDirectory) IoError(DosAccessDenied);
  // Entry and not Host: erasing a link removes the link and leaves its target.
  if (unlink(r.Entry.c_str()) != 0) IoError(IoCode(errno, true));
}
