// The module's calls to the page: the pictures it was handed, its settings and keys, and
// what it shows. Every call goes from the module to the page's script, never the other way,
// so the page never runs module code while the show is suspended in a wait.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/video/screen.h"

// The page's settings, as numbers; Delay counts only when HasDelay is 1.
enum class PageOption : int { Complete, HasDelay, Delay, Mono, Palette, Warnings };

// A new list of pictures, when the page has one: its length, else -1. Taking it clears it.
int PageTakeList();
// Picture i of the list taken: its name into name (cut to size), its length, its bytes.
void PageFileName(int i, char* name, size_t size);
uint32_t PageFileSize(int i);
void PageFileBytes(int i, uint8_t* bytes);
int PageOptionValue(PageOption option);
void PageAdapterName(char* name, size_t size);  // vga, mcga, ega, cga or herc
int PageNextKey();                              // the next PC key code typed, else -1
bool PageSaveWanted();                          // every picture of the list wanted as a PNG

// The screen on the canvas, through its palette.
void PagePresent(const Screen& s);
// The stage the page shows the screen on, in device pixels, and the scaling rule it asks
// for by name; false when it shows the screen's own pixels, 1:1.
bool PageStage(int& width, int& height, char* rule, size_t size);
bool PageStageChanged();  // the stage or its rule changed since the last view; clears it
void PageView(const uint8_t* rgb, int width, int height);  // the screen scaled for the stage
// A picture's PNG for the archive of all pictures; and the end of that archive.
void PageSaved(const char* name, const Screen& s);
void PageSavesDone();
void PageOpened(const char* name);  // a picture's turn began
void PageWaiting();                 // the show waits for a key, the screen complete
void PageMarked(const char* name);
void PageShowEnded();
