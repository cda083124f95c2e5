// The help: the DOS command line and its options, the keys, every setting with its
// default (taken from the settings table, so a new setting is named there only), and
// where the rest is written down. Plain text within 80 columns.
#include "driver/help.h"

#include <cstring>
#include <string>

#include "driver/options.h"
#include "driver/settings.h"
#include "platform/dos/console.h"

#ifndef GLIMRO_VERSION
#error "GLIMRO_VERSION comes from the project's version"
#endif

namespace {

// Counts characters, and a line may fill it exactly. Only WriteWrapped applies it; lines handed
// straight to the console have to be kept short enough where they are typed.
constexpr size_t Width = 80;
constexpr size_t Indent = 20;  // where a setting's text begins

// Compared whole and with case, so "-H" or "--help=x" is no help word.
constexpr const char* HelpWords[] = {"--help", "-h", "-?", "/?"};
constexpr const char* VersionWord = "--version";

// Words wrapped at Width: the first line begins with lead, the later ones with indent
// blanks.
void WriteWrapped(const std::string& lead, size_t indent, const std::string& text) {
  std::string line = lead;
  const size_t start = line.size();
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    // The last word has no blank after it and runs to the end of the text.
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    const bool first = line.size() == start || line.size() == indent;
    // The 1 is the blank between words: a line of 74 characters takes a word of 5 and ends at 80,
    // while a word of 6 starts the next line. The first word of a line skips this test, so a word
    // too long for any line is written whole and not split.
    if (!first && line.size() + 1 + word.size() > Width) {
      ConsoleWriteLine(line);
      line = std::string(indent, ' ');
    } else if (!first) {
      line += ' ';
    }
    line += word;
    // Steps over the blank. After the last word this is one past the size, which ends the loop.
    i = end + 1;
  }
  ConsoleWriteLine(line);
}

void WriteParagraph(const std::string& text) {
  WriteWrapped("", 0, text);
}

// A label and its text in two columns.
void WriteEntry(const std::string& label, const std::string& text) {
  std::string lead = "  " + label;
  // "wpg" gives a lead of 5 characters and gets 15 blanks, so its text begins at column 20. A
  // label of 18 characters or more already fills that space and gets a single blank, to keep it
  // apart from its text; the later lines still start at Indent.
  lead += std::string(lead.size() < Indent ? Indent - lead.size() : 1, ' ');
  WriteWrapped(lead, Indent, text);
}

// Writes each string as it stands, without wrapping, so hand-set columns stay put and an empty
// string becomes a blank line.
void WriteLines(std::initializer_list<const char*> lines) {
  for (const char* l : lines) ConsoleWriteLine(l);
}

}  // namespace

// word must not be null, since strcmp reads it at once. The version word is tested apart from the
// list because WriteHelp answers it differently.
bool IsHelpWord(const char* word) {
  for (const char* w : HelpWords) {
    if (std::strcmp(word, w) == 0) return true;
  }
  return std::strcmp(word, VersionWord) == 0;
}

void WriteHelp(const char* word, const char* program) {
  // Every word other than --version gets the full help; the word is not checked again here.
  if (std::strcmp(word, VersionWord) == 0) {
    ConsoleWriteLine(std::string("glimro ") + GLIMRO_VERSION);
    return;
  }
  const std::string p = program;
  ConsoleWriteLine("Usage: " + p + " <file and/or path> [/S] [/W] [/Dseconds] [/M] [/P]");
  // Seven blanks, the width of "Usage: ", so that the program name lines up in all four forms.
  ConsoleWriteLine("       " + p + "          (asks for the file specification)");
  ConsoleWriteLine("       " + p + " --help | -h | -? | /?");
  ConsoleWriteLine("       " + p + " --version");
  ConsoleWriteLine("");
  WriteParagraph(
      "A full-screen slide viewer for WPG pictures (WordPerfect Graphics 1.0), as a DOS "
      "program on an emulated PC display: each picture is drawn to fit the screen, and a "
      "key, or the seconds of /D, bring the next one.");
  ConsoleWriteLine("");
  WriteParagraph(
      "Parameter 1 is the file specification, a DOS path on the drives of GLIMRO_DRIVES: a "
      "file (C:\\PICS\\CAT.WPG), a pattern (C:\\PICS\\*.WPG), a folder (C:\\PICS), a drive "
      "(C:\\) or a name without extension (CAT, looked for as CAT.wpg). Quote a pattern, or "
      "the shell expands it first: glimro 'C:\\PICS\\*.WPG'. DOS rules hold: * without a point "
      "matches only names without an extension, and a name that matches nothing where it is "
      "named is looked for in the default directory (the variable wpg). A failed search "
      "writes one more line on standard error: what was looked for, in which host folder, "
      "and why it was not found.");
  ConsoleWriteLine("");
  // OptionNames is shared with OptionHint, so both name the same options. The descriptions below
  // are typed by hand and need a new entry when ParseOptions learns a letter.
  ConsoleWriteLine(std::string("Options, after the file specification: ") + OptionNames + ".");
  WriteLines({
      "The second character is the letter, so -S and xS mean /S too.",
      "  /S                also search all subfolders, depth first",
      "  /W                no warnings, no marked list at the end (MARKED$$.$$$ stays)",
      "  /Dseconds         the next picture after that many seconds (/D-1: at once)",
      "  /M                bitmap pixels in one colour",
      "  /P                each colour map also loaded into the display palette",
      "",
      "Keys during the show:",
      "  ESC               end the show; the marked list follows",
      "  C or V            draw the picture again",
      "  M                 mark the file: its DOS name goes to MARKED$$.$$$",
      "  any other key     the next picture",
      "  F11, Alt+Enter    full screen or a window (when the show is in a window)",
      "After the show the marked files are listed, and on request printed (PRN, which",
      "is GLIMRO_PRN) or written to a file.",
      "",
      "Environment:",
  });
  WriteEntry("wpg", "The default directory, a DOS path. Default: unset (the root of the drive).");
  // Entries appear in table order. Accepts and Default are called for each row, so the text
  // follows the table without an edit here.
  for (const SettingRow& row : SettingRows()) {
    WriteEntry(row.Name, std::string(row.Meaning) + ". Values: " + row.Accepts() +
                             ". Default: " + row.Default() + ".");
  }
  // These exit codes are plain text, tied to no constant: a change to how the program ends, such
  // as the code GraphAbort uses, has to be repeated here.
  WriteLines({
      "A bad value ends the program with one line on standard error and exit code 2.",
      "",
      "Exit codes: 0 the normal end; 1 the graphics device or the memory failed; 2 an",
      "invalid argument, a failed file selection or a bad setting; N an I/O error N;",
      "124 no more keys (a key script used up, standard input ended, or the window",
      "closed while it shows the console); 130 and 143 SIGINT and SIGTERM.",
      "",
      "More in README.md, beside the program's sources, or in /usr/share/doc/glimro/",
      "when it is installed.",
  });
}
