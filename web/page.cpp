// The page side of the module: each call is a short piece of the page's script on
// Module.page (index.html), with the screen handed over as its pixels and palette.
#include "web/page.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, JsTakeList, (), { return Module.page.takeList(); });
// stringToUTF8 writes at most size bytes, the closing zero included, so a long name is cut rather
// than written past the buffer.
EM_JS(void, JsFileName, (int i, char* name, int size), {
  stringToUTF8(Module.page.fileName(i), name, size);
});
EM_JS(uint32_t, JsFileSize, (int i), { return Module.page.fileSize(i); });
// Copies the whole file into module memory with no length passed, so bytes must have room for at
// least PageFileSize(i) bytes.
EM_JS(void, JsFileBytes, (int i, uint8_t* bytes), { HEAPU8.set(Module.page.fileBytes(i), bytes); });
EM_JS(int, JsOption, (int which), { return Module.page.option(which); });
EM_JS(void, JsAdapterName, (char* name, int size), {
  stringToUTF8(Module.page.adapter(), name, size);
});
EM_JS(int, JsNextKey, (), { return Module.page.nextKey(); });
EM_JS(int, JsSaveWanted, (), { return Module.page.saveWanted() ? 1 : 0; });
// Both subarrays are views of module memory, not copies: later writes to the screen show through
// them, so pixels that must outlast the call need copying. Rows follow each other w bytes apart.
EM_JS(void, JsPresent, (const uint8_t* pixels, const uint8_t* palette, int mask, int w, int h), {
  Module.page.present(HEAPU8.subarray(pixels, pixels + w * h), HEAPU8.subarray(palette, palette + 768), mask, w, h);
});
// size is a byte address while HEAP32 counts 4-byte ints, hence the shift: address 4096 is index
// 1024, and the height goes to 1025.
EM_JS(int, JsStage, (int* size, char* rule, int ruleSize), {
  const stage = Module.page.stage();
  HEAP32[size >> 2] = stage.width;
  HEAP32[(size >> 2) + 1] = stage.height;
  stringToUTF8(stage.rule, rule, ruleSize);
  return stage.rule === '1' ? 0 : 1;
});
EM_JS(int, JsStageChanged, (), { return Module.page.stageChanged() ? 1 : 0; });
// Three bytes per pixel and no padding between rows: a 320 by 200 view spans 192000 bytes.
EM_JS(void, JsView, (const uint8_t* rgb, int w, int h), {
  Module.page.view(HEAPU8.subarray(rgb, rgb + w * h * 3), w, h);
});
EM_JS(void, JsSaved, (const char* name, const uint8_t* pixels, const uint8_t* palette, int mask, int w, int h), {
  Module.page.saved(UTF8ToString(name), HEAPU8.subarray(pixels, pixels + w * h), HEAPU8.subarray(palette, palette + 768), mask, w, h);
});
EM_JS(void, JsSavesDone, (), { Module.page.savesDone(); });
EM_JS(void, JsOpened, (const char* name), { Module.page.opened(UTF8ToString(name)); });
EM_JS(void, JsWaiting, (), { Module.page.waiting(); });
EM_JS(void, JsMarked, (const char* name), { Module.page.marked(UTF8ToString(name)); });
EM_JS(void, JsShowEnded, (), { Module.page.showEnded(); });
// clang-format on

int PageTakeList() {
  return JsTakeList();
}

void PageFileName(int i, char* name, size_t size) {
  JsFileName(i, name, static_cast<int>(size));
}

uint32_t PageFileSize(int i) {
  return JsFileSize(i);
}

void PageFileBytes(int i, uint8_t* bytes) {
  JsFileBytes(i, bytes);
}

// The enum's order is part of the contract with the script, Complete being 0 and Warnings 5, so
// reordering it changes which setting is read.
int PageOptionValue(PageOption option) {
  return JsOption(static_cast<int>(option));
}

void PageAdapterName(char* name, size_t size) {
  JsAdapterName(name, static_cast<int>(size));
}

// Stays a signed int so that -1 remains distinct; narrowed to uint8_t before the check, it would
// become key code 255.
int PageNextKey() {
  return JsNextKey();
}

bool PageSaveWanted() {
  return JsSaveWanted() != 0;
}

static_assert(sizeof(Screen::Palette) == 768, "the page reads 256 palette entries");

void PagePresent(const Screen& s) {
  JsPresent(s.Pixels, &s.Palette[0][0], PaletteMask(s), s.Width, s.Height);
}

// Width, height and rule are filled in even when the result is false.
bool PageStage(int& width, int& height, char* rule, size_t size) {
  int stage[2] = {};
  const bool scaled = JsStage(stage, rule, static_cast<int>(size)) != 0;
  width = stage[0];
  height = stage[1];
  return scaled;
}

bool PageStageChanged() {
  return JsStageChanged() != 0;
}

void PageView(const uint8_t* rgb, int width, int height) {
  JsView(rgb, width, height);
}

void PageSaved(const char* name, const Screen& s) {
  JsSaved(name, s.Pixels, &s.Palette[0][0], PaletteMask(s), s.Width, s.Height);
}

void PageSavesDone() {
  JsSavesDone();
}

void PageOpened(const char* name) {
  JsOpened(name);
}

void PageWaiting() {
  JsWaiting();
}

void PageMarked(const char* name) {
  JsMarked(name);
}

void PageShowEnded() {
  JsShowEnded();
}
