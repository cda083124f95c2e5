// The settings of the run (GLIMRO_* in the environment), read and checked once, before
// anything else happens. The DOS layer gets its part (drives, printer, memory, key script)
// as a DosConfig; the driver keeps the rest.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/dos/keyboard.h"
#include "platform/dos/start.h"

struct VideoBackend;

// Lives for the run.
struct Settings {
  DosConfig Dos;           // GLIMRO_DRIVES, GLIMRO_PRN, GLIMRO_MEMORY, GLIMRO_KEYS
  std::string Video;       // GLIMRO_VIDEO: fullscreen, window or headless
  std::string Display;     // GLIMRO_DISPLAY: vga, mcga, ega, cga, herc
  std::string Scale;       // GLIMRO_SCALE: integer, fit or sharp
  std::string Console;     // GLIMRO_CONSOLE: terminal, window or auto
  std::string Snapshots;   // GLIMRO_SNAPSHOTS: folder, empty when unset
  bool Complete = false;   // GLIMRO_RENDER: classic (the default) or complete
  bool NoDisplay = false;  // GLIMRO_VIDEO unset, and no window back end could start
};
// One GLIMRO_* setting: its name, what it sets, the values it accepts (the line for a bad
// value and the help) and its default (the help), and how it is read. The table is the one
// place that names a setting; the help is built from it.
struct SettingRow {
  const char* Name;
  const char* Meaning;
  std::string (*Accepts)();
  std::string (*Default)();
  bool (*Take)(const char* value, Settings& s);  // value nullptr when unset; false: bad
};
// Every setting, in the order they are read and the help lists them.
std::span<const SettingRow> SettingRows();
// Reads the environment; a bad value, an empty one included, writes one line naming the
// setting and what it accepts to standard error and ends with exit code 2. With complete
// rendering GLIMRO_DISPLAY is ignored, with a line on standard error when it is set.
Settings LoadSettings();
// True when the text phases go to the window of the video back end: console (the value of
// GLIMRO_CONSOLE) is window, or auto with standard input not a terminal; never when the
// back end has no window that brings keys (headless).
bool ConsoleGoesToWindow(const std::string& console, const VideoBackend* video,
                         bool inputIsTerminal);
// Parses one key script; false when it is not a valid script.
bool ParseKeyScript(const std::string& text, std::vector<KeyToken>& tokens);
