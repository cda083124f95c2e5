// The help and the version, for a command line of one of their words alone.
#pragma once

// True when word, as the only parameter, asks for the help or the version: --help, -h,
// -?, /? or --version. These are no file specifications.
bool IsHelpWord(const char* word);
// Writes the help (program as it was started) or the version line to standard output.
void WriteHelp(const char* word, const char* program);
