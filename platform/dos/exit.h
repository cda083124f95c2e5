// The exit chain, the ends of the program and the one path for input/output errors.
#pragma once

using ExitProc = void (*)();
// Installs a hook run at every end; returns the one it replaces, which the hook calls.
ExitProc InstallExitHook(ExitProc hook);
[[noreturn]] void Halt(int code);  // runs the exit chain, restores the terminal, exits
// Runs the exit chain once, restores the terminal, writes line (when given) and a line end
// to standard error, and exits with code.
[[noreturn]] void HaltWith(int code, const char* line);
// "I/O error N: text" on standard error after the exit chain, exit code N.
[[noreturn]] void IoError(int code);
const char* IoErrorText(int code);
// The I/O error code for an errno value of a failed read (writing false) or write.
int IoCode(int err, bool writing);
