// The lines on standard error that say, in host terms, what went wrong where the DOS
// program said only its own words: what the file selection looked for and why it failed,
// why a parameter is not an option, and that the show is drawn where nobody sees it.
#pragma once

#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/select.h"

// After a failed SelectFiles: the expanded file specification, the host folders it was looked
// for in, and the likely reason it was not found there; given is the length of the
// file specification as the user gave it, which was cut to 79 characters when longer.
std::string SelectionHint(const Search& search, const std::string& defaultDir,
                          const Options& options, size_t given);
// After an invalid option: why params[invalid] is no option. One that starts with neither
// "/" nor "-" is most likely a name the shell expanded from a pattern, so the line gives
// the quoted form to type, from program and the file specification spec.
std::string OptionHint(const std::string& program, const std::string& spec,
                       const std::vector<std::string>& params, size_t invalid);
// The show drawn headless because no display opened, with no snapshots kept.
constexpr const char* NoDisplayNoticeText =
    "No display could be opened (neither DISPLAY nor WAYLAND_DISPLAY names one that opens), so "
    "the show is drawn headless, where nobody sees it: set GLIMRO_SNAPSHOTS to a folder to keep "
    "each picture as a PNG file, or run where a display can be opened (GLIMRO_VIDEO=window then "
    "says why one cannot)";
