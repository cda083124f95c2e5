// The lines that explain a failure in host terms. They are built only after the failure,
// from what the selection kept in its Lookup and from the drives as mapped, and they go to
// standard error, so the console text of every end stays as it is.
#include "driver/hints.h"

#include <algorithm>

#include "platform/dos/codes.h"
#include "platform/dos/drives.h"
#include "platform/dos/search.h"

namespace {

// A DOS folder ("" or "C:" for a root) as the user knows it, with its host folder.
std::string Where(const std::string& dir) {
  std::string host;
  const std::string dos = ExpandPath(dir + "\\");
  if (HostPath(dos, host) != DosOk) return dos;
  return dos + " (host folder " + host + ")";
}

std::string DrivesAsMapped() {
  std::string s;
  for (const DriveMap& d : MappedDrives()) {
    s += (s.empty() ? "" : ";") + std::string(1, d.Letter) + "=" + d.Host;
  }
  return s;
}

// Why the folders of dir cannot be searched, from the first that fails.
std::string Unreachable(const std::string& dir, int code) {
  const FolderTrace t = TraceFolder(dir + "\\");
  const std::string at = t.Reached + " (host folder " + t.Host + ")";
  switch (t.Code) {
    case DosInvalidDrive:
      return "drive " + t.Reached.substr(0, 1) + " is not in GLIMRO_DRIVES, which maps " +
             DrivesAsMapped();
    case DosPathNotFound:
      return at + " has no folder " + t.Missing;
    case DosAccessDenied:
      return at + " " + t.Why;
    case DosOk:
      return at + " could not be searched (DOS error " + std::to_string(code) + ")";
    default:
      return at + " cannot be read (DOS error " + std::to_string(t.Code) + ")";
  }
}

std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\:");
  if (cut == std::string::npos) return "";
  return path.substr(0, path[cut] == '\\' ? cut : cut + 1);
}

std::string NameOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The DOS rule that surprises: a star without a point does not reach the extension.
std::string StarRule(const std::string& name) {
  if (name.find('*') == std::string::npos || name.find('.') != std::string::npos) return "";
  return " (in DOS, * without a point matches only names without an extension; *.* matches "
         "every name)";
}

// A name without extension whose file has one: the file the user most likely meant.
std::string WithExtension(const std::string& folder, const std::string& name) {
  if (name.find_first_of(".*?") != std::string::npos) return "";
  SearchState search;
  FoundEntry found;
  if (SearchFirst(folder + "\\" + name + ".*", 0, search, found) != DosOk) return "";
  return " (it holds " + found.Name + ": name a file with its extension)";
}

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What the walk below WalkRoot searched, for a search that found nothing there.
std::string WalkPart(const Search& s) {
  const int subfolders = s.Looked.Folders - 1;
  std::string line = subfolders == 0
                         ? ", and it has no subfolder"
                         : ", nor does any in its " + Count(subfolders, "subfolder", "subfolders");
  if (s.Looked.PassedOver > 0) {
    line += " (" +
            Count(s.Looked.PassedOver, "subfolder that cannot be searched was",
                  "subfolders that cannot be searched were") +
            " passed over)";
  }
  return line;
}

// Nothing matched: FilePattern was looked for in CurrentDir, or in the whole walk.
std::string NotFound(const Search& s, const std::string& defaultDir, const Options& o) {
  const Lookup& l = s.Looked;
  if (!l.Moved) {
    const std::string line =
        l.Expanded + ": no entry of " + Where(s.WalkRoot) + " matches " + s.FilePattern;
    return o.RecurseSubdirs ? line + WalkPart(s) : line + "; /S also searches its subfolders";
  }
  const std::string name = NameOf(l.Expanded);
  std::string line = l.Expanded + ": no entry of " + Where(FolderOf(l.Expanded)) + " matches " +
                     name + StarRule(name) + WithExtension(FolderOf(l.Expanded), name);
  if (o.RecurseSubdirs)
    return line + ", and none matches " + s.FilePattern + " in it" + WalkPart(s);
  line += "; a name that matches nothing where it is named is looked for in the default directory";
  if (s.SearchCode != DosNoMoreEntries) {
    return line + " " + defaultDir + " (from wpg), but " + Unreachable(s.CurrentDir, s.SearchCode);
  }
  return line + ", but no entry of " + Where(s.CurrentDir) +
         (defaultDir.empty() ? ", the root, as wpg is unset," : ", from wpg,") + " matches " +
         s.FilePattern + " either";
}

// Words as the shell takes them: quoted when they hold anything it would change.
std::string ShellWord(const std::string& w) {
  if (!w.empty() && w.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                        "0123456789/._-+=:,@%") == std::string::npos) {
    return w;
  }
  std::string q = "'";
  for (char c : w) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The line for a failed selection, by the step that failed.
std::string Explained(const Search& s, const std::string& defaultDir, const Options& o) {
  const Lookup& l = s.Looked;
  if (l.TooDeep) {
    const std::string folder =
        FolderOf(l.Expanded).size() > MaxDir ? FolderOf(l.Expanded) : l.Expanded;
    return l.Expanded + ": its folder " + folder + " is " + std::to_string(folder.size()) +
           " characters long, longer than DOS paths go (" + std::to_string(MaxDir) + ")";
  }
  if (l.FirstCode != DosOk && l.FirstCode != DosNoMoreEntries) {
    return l.Expanded + ": " + Unreachable(FolderOf(l.Expanded), l.FirstCode);
  }
  if (s.SearchCode == DosNoMoreEntries || (l.Moved && !o.RecurseSubdirs)) {
    return NotFound(s, defaultDir, o);
  }
  // The folder named, or the one the walk began in, cannot be searched.
  return l.Expanded + ": " + Unreachable(s.CurrentDir, s.SearchCode);
}

}  // namespace

std::string SelectionHint(const Search& s, const std::string& defaultDir, const Options& o,
                          size_t given) {
  std::string line = Explained(s, defaultDir, o);
  const size_t longest = std::max(given, s.Looked.Uncut);
  if (longest > MaxPath) {
    line += " (the file specification was " + std::to_string(longest) +
            " characters long, cut to the " + std::to_string(MaxPath) + " of a DOS path)";
  }
  return line;
}

std::string OptionHint(const std::string& program, const std::string& spec,
                       const std::vector<std::string>& params, size_t invalid) {
  const std::string& bad = params[invalid];
  const std::string quotedBad = "\"" + bad + "\"";
  if (!bad.empty() && bad[0] != '/' && bad[0] != '-') {
    // The pattern, as far as the first name shows it: its folder, a star, its extension.
    const size_t slash = spec.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : spec.substr(0, slash + 1);
    const std::string name = spec.substr(folder.size());
    const size_t dot = name.rfind('.');
    std::string line = program + " " +
                       ShellWord(folder + "*" + (dot == std::string::npos ? "" : name.substr(dot)));
    for (size_t i = invalid; i < params.size(); ++i) {
      if (!params[i].empty() && (params[i][0] == '/' || params[i][0] == '-')) {
        line += " " + ShellWord(params[i]);
      }
    }
    return quotedBad + " is not an option: the shell has probably expanded a pattern into the " +
           "names it matches; quote the pattern so that it reaches the program whole, as in " +
           line;
  }
  return quotedBad + " is not an option; the options are " + OptionNames +
         ", after the file specification (the second character is the letter: -S and xS mean "
         "/S too)";
}
