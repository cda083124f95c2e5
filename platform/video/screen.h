// The emulated PC screen: a framebuffer of palette indices plus the palette it is shown
// through, and what a video back end that shows it provides (platform/video/backends.h
// lists them). The graphics kit draws into a Screen; back ends only present it and bring
// keys in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr int MinScreenWidth = 640;  // every classic mode is at least this wide
constexpr int MaxScreenWidth = 720;  // the widest and tallest of the classic modes
constexpr int MaxScreenHeight = 480;
constexpr int MinSvgaSide = 64;  // the sizes the square-pixel screen can take
constexpr int MaxSvgaSide = 8192;

// The emulated adapters, in the order of the kit's mode table: first the classic ones, which
// a setting can name, then Svga, the square-pixel, 256-colour screen of complete rendering.
enum class Adapter : uint8_t { Vga, Mcga, Ega, Cga, Herc, Svga };
constexpr size_t AdapterCount = static_cast<size_t>(Adapter::Herc) + 1;  // the classic ones

// Lives for the run; the kit resets its contents at InitGraph and GraphDefaults.
struct Screen {
  int Width = 640;                     // pixels across
  int Height = 480;                    // rows
  ::Adapter Adapter = ::Adapter::Vga;  // the emulated adapter
  // Row-major, Width per row: Capacity bytes in Storage, taken once when graphics mode is
  // first entered (the largest classic screen, or the Svga screen at its size).
  uint8_t* Pixels = nullptr;
  size_t Capacity = 0;
  std::unique_ptr<uint8_t[]> Storage;
  uint8_t Palette[256][3] = {};  // 8-bit RGB shown for each index
  char Title[128] = {};          // window title (the file shown)
  void* Backend = nullptr;       // the back end's own state
};

// The bits of a pixel that select its palette entry: 4 on the classic screens, 8 on Svga.
inline uint8_t PaletteMask(const Screen& s) {
  return s.Adapter == ::Adapter::Svga ? 0xFF : 0x0F;
}

// A video back end: filled by its own folder, listed in the back-end table.
struct VideoBackend {
  const char* Name;                              // "window", "fullscreen", "headless"
  bool (*Available)();                           // it can start here (headless: always)
  bool (*Open)(Screen&);                         // false: it cannot start
  void (*Present)(Screen&, bool force);          // show the framebuffer (throttled unless forced)
  bool (*PollKey)(Screen&, uint8_t& code);       // one PC key code, if one came
  bool (*WaitEvent)(Screen&, int milliseconds);  // sleep until an event or the time
  bool (*Closed)(const Screen&);                 // the user closed the window
  void (*Close)(Screen&);
  bool BringsKeys;  // keys come from it while it is open: PollKey, WaitEvent and Closed
};

// The picture area of a window: where the screen is shown, black bars around it.
struct ViewArea {
  int X, Y, W, H;
};
// The base size a window starts at and scales by: 640 x 480, 720 x 540 for Hercules.
void BaseSize(Adapter adapter, int& w, int& h);
// The picture area for a window of ww x wh: whole multiples of the base when the window
// holds one, else the largest 4:3 area that fits; centred.
ViewArea ScaleArea(int ww, int wh, Adapter adapter);
// Renders the screen through its palette as a w x h RGB image (3 bytes a pixel, pitch bytes
// a row): output pixel (X, Y) shows screen pixel (X * Width / w, Y * Height / h).
void MapScreenRgb(const Screen& s, int w, int h, uint8_t* rgb, int pitch);
// Row y of that image alone (w RGB pixels).
void MapScreenRow(const Screen& s, int w, int h, int y, uint8_t* rgb);
