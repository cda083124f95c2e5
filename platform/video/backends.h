// The table of video back ends built into the program: headless always, the window and
// full screen back ends when the build has them. Settings and the show choose a back end
// here by its GLIMRO_VIDEO name; nothing falls back to another one.
#pragma once

#include <span>
#include <string>

#include "platform/video/screen.h"

// Every back end built, in the order the default is chosen by.
std::span<const VideoBackend* const> VideoBackends();
// Looks a back end up by its GLIMRO_VIDEO name; nullptr when none of that name is built.
const VideoBackend* FindVideoBackend(const char* name);
// The default of GLIMRO_VIDEO: the first back end of the table that is available here.
const VideoBackend& DefaultVideoBackend();
// The names of the back ends, in table order, for messages: with ", " and " or " they read
// "fullscreen, window or headless".
std::string VideoBackendNames(const char* between, const char* last);
