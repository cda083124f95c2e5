// The SDL2 window back end, as a window or full screen. The screen is mapped by the
// scaling rule into a texture of the picture area's own size, with black bars around it;
// the rule's steps per column and row are worked out when the area's size changes, so a
// frame only looks them up. Under the integer and fit rules the pixels shown are exactly
// those of a snapshot at that size. Keys are queued as PC
// codes; F11 and Alt+Enter switch full screen and are kept from the program; closing the
// window types ESC and marks it closed for good. A window can be handed from one Screen to
// another (its state moved in Screen::Backend): the one it is on is what it shows.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/video/keycodes.h"
#include "platform/video/window/keymap.h"
#include "platform/video/window/window.h"
#include "platform/video/window/x11.h"

namespace {

constexpr uint32_t PresentGapMs = 16;  // drawing progress is shown at most this often
constexpr int QueueSize = 64;
constexpr uint32_t WaitLookMs = 2;  // a wait looks at the window's events this often

struct Window {
  SDL_Window* Handle = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  int TextureW = 0, TextureH = 0;
  std::vector<ScaleStep> Cols, Rows;  // the scaling rule's steps for the texture's size
  std::vector<uint8_t> Line;          // two mapped screen rows
  int StepsW = 0, StepsH = 0;         // the screen size the steps are for
  uint32_t LastPresent = 0;
  bool Presented = false;
  bool Closed = false;
  char Title[160] = {};
  XHooks* X = nullptr;
  uint8_t Queue[QueueSize] = {};
  int Head = 0, Count = 0;
};

// Starts SDL's video on a driver that shows something. Unless SDL_VIDEODRIVER asks for one,
// only the display servers that are announced are tried, then the console's KMS: SDL's own
// fallback would open an invisible offscreen window, and probing a compositor that is not
// there writes to the terminal.
bool StartVideo() {
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    char list[32] = "";
    if (SDL_getenv("DISPLAY")) std::strcat(list, "x11,");
    if (SDL_getenv("WAYLAND_DISPLAY")) std::strcat(list, "wayland,");
    std::strcat(list, "KMSDRM");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, list);
  }
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

Window* State(const Screen& s) {
  return static_cast<Window*>(s.Backend);
}

void Push(Window& w, uint8_t code) {
  if (w.Count == QueueSize) return;  // typed far ahead: the key is lost, as on a full PC buffer
  w.Queue[(w.Head + w.Count) % QueueSize] = code;
  ++w.Count;
}

HostKey ToHostKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return HostKey::Enter;
    case SDLK_ESCAPE:
      return HostKey::Escape;
    case SDLK_BACKSPACE:
      return HostKey::Backspace;
    case SDLK_TAB:
      return HostKey::Tab;
    case SDLK_UP:
      return HostKey::Up;
    case SDLK_DOWN:
      return HostKey::Down;
    case SDLK_LEFT:
      return HostKey::Left;
    case SDLK_RIGHT:
      return HostKey::Right;
    case SDLK_HOME:
      return HostKey::Home;
    case SDLK_END:
      return HostKey::End;
    case SDLK_PAGEUP:
      return HostKey::PageUp;
    case SDLK_PAGEDOWN:
      return HostKey::PageDown;
    case SDLK_INSERT:
      return HostKey::Insert;
    case SDLK_DELETE:
      return HostKey::Delete;
    case SDLK_F11:
      return HostKey::F11;
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    return static_cast<HostKey>(static_cast<int>(HostKey::F1) + (key - SDLK_F1));
  }
  if (key >= 32 && key < 127) return HostKey::Character;
  return HostKey::Other;
}

void ToggleFullScreen(Screen& s, Window& w) {
  bool full = SDL_GetWindowFlags(w.Handle) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(w.Handle, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  int bw, bh;
  BaseSize(s.Adapter, bw, bh);
  XPlace(w.X, w.Handle, !full, bw, bh);
}

void MarkClosed(Window& w) {
  if (w.Closed) return;
  w.Closed = true;
  Push(w, EscKey);
  if (!XGone(w.X)) SDL_HideWindow(w.Handle);
}

// The texture and the steps for a picture area of a.W x a.H; false when there is no texture.
bool Prepare(const Screen& s, Window& w, const ViewArea& a) {
  if (w.Texture == nullptr || w.TextureW != a.W || w.TextureH != a.H) {
    if (w.Texture) SDL_DestroyTexture(w.Texture);
    w.Texture =
        SDL_CreateTexture(w.Renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, a.W, a.H);
    w.TextureW = a.W;
    w.TextureH = a.H;
    w.StepsW = 0;
  }
  if (w.Texture == nullptr) return false;
  if (w.StepsW != s.Width || w.StepsH != s.Height) {
    w.Cols.resize(a.W);
    w.Rows.resize(a.H);
    w.Line.resize(static_cast<size_t>(a.W) * 6);
    ScaleSteps(s.Scale, s.Width, a.W, w.Cols.data());
    ScaleSteps(s.Scale, s.Height, a.H, w.Rows.data());
    w.StepsW = s.Width;
    w.StepsH = s.Height;
  }
  return true;
}

void Render(Screen& s, Window& w) {
  int ww = 0, wh = 0;
  if (SDL_GetRendererOutputSize(w.Renderer, &ww, &wh) != 0) return;
  ViewArea a = ScaleArea(ww, wh, s.Adapter, s.Scale);
  SDL_SetRenderDrawColor(w.Renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.Renderer);
  if (a.W > 0 && a.H > 0) {
    void* pixels = nullptr;
    int pitch = 0;
    if (Prepare(s, w, a) && SDL_LockTexture(w.Texture, nullptr, &pixels, &pitch) == 0) {
      MapScreenSteps(s, w.Cols.data(), a.W, w.Rows.data(), a.H, static_cast<uint8_t*>(pixels),
                     pitch, w.Line.data());
      SDL_UnlockTexture(w.Texture);
      SDL_Rect dst{a.X, a.Y, a.W, a.H};
      SDL_RenderCopy(w.Renderer, w.Texture, nullptr, &dst);
    }
  }
  SDL_RenderPresent(w.Renderer);
  w.LastPresent = SDL_GetTicks();
  w.Presented = true;
}

void UpdateTitle(const Screen& s, Window& w) {
  char title[sizeof w.Title];
  if (s.Title[0]) {
    std::snprintf(title, sizeof title, "GLIMRO - %s", s.Title);
  } else {
    std::snprintf(title, sizeof title, "GLIMRO");
  }
  if (std::strcmp(title, w.Title) == 0) return;
  std::memcpy(w.Title, title, sizeof title);
  SDL_SetWindowTitle(w.Handle, w.Title);
}

void HandleKey(Screen& s, Window& w, const SDL_KeyboardEvent& e) {
  KeyPress k;
  k.Key = ToHostKey(e.keysym.sym);
  k.Letter = k.Key == HostKey::Character ? static_cast<char>(e.keysym.sym) : 0;
  k.Shift = e.keysym.mod & KMOD_SHIFT;
  k.Ctrl = e.keysym.mod & KMOD_CTRL;
  k.Alt = e.keysym.mod & KMOD_ALT;
  if (TogglesFullScreen(k)) {
    if (!e.repeat) ToggleFullScreen(s, w);
    return;
  }
  uint8_t codes[2];
  int n = KeyCodes(k, codes);
  for (int i = 0; i < n; ++i) Push(w, codes[i]);
}

// Takes every pending event: keys into the queue, a resize or exposure repainted at once.
void Pump(Screen& s, Window& w) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    WatchX(w.X, e);
    switch (e.type) {
      case SDL_QUIT:
        MarkClosed(w);
        break;
      case SDL_KEYDOWN:
        if (!w.Closed) HandleKey(s, w, e.key);
        break;
      case SDL_TEXTINPUT: {
        uint8_t codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
        int n = w.Closed ? 0 : TextCodes(e.text.text, codes, sizeof codes);
        for (int i = 0; i < n; ++i) Push(w, codes[i]);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) MarkClosed(w);
        if (!w.Closed && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                          e.window.event == SDL_WINDOWEVENT_EXPOSED)) {
          Render(s, w);
        }
        break;
      default:
        break;
    }
  }
  if (XGone(w.X)) MarkClosed(w);
}

void CloseWindow(Screen& s) {
  Window* w = State(s);
  if (w == nullptr) return;
  if (w->Texture) SDL_DestroyTexture(w->Texture);
  if (w->Renderer) SDL_DestroyRenderer(w->Renderer);
  if (w->Handle) SDL_DestroyWindow(w->Handle);
  DetachX(w->X);
  SDL_StopTextInput();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(0) == 0) SDL_Quit();  // also ends SDL's session bus connection
  delete w;
  s.Backend = nullptr;
}

bool Open(Screen& s, bool fullScreen) {
  if (s.Backend) return true;  // handed a window already open: graphics mode shows in it
  if (!StartVideo()) return false;
  Window* w = new Window;
  s.Backend = w;
  int bw, bh;
  BaseSize(s.Adapter, bw, bh);
  uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->Handle =
      SDL_CreateWindow("GLIMRO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, bw, bh, flags);
  // The software renderer first: a 640 x 480 picture needs no GL, and a GL driver's own
  // threads can fault when another client destroys the window while we present to it.
  if (w->Handle) w->Renderer = SDL_CreateRenderer(w->Handle, -1, SDL_RENDERER_SOFTWARE);
  if (w->Handle && !w->Renderer) w->Renderer = SDL_CreateRenderer(w->Handle, -1, 0);
  if (!w->Renderer) {
    CloseWindow(s);
    return false;
  }
  w->X = AttachX(w->Handle);
  if (fullScreen) XPlace(w->X, w->Handle, true, bw, bh);
  SDL_StartTextInput();
  UpdateTitle(s, *w);
  return true;
}

bool OpenWindow(Screen& s) {
  return Open(s, false);
}
bool OpenFullscreen(Screen& s) {
  return Open(s, true);
}

void PresentWindow(Screen& s, bool force) {
  Window* w = State(s);
  if (w == nullptr) return;
  Pump(s, *w);
  if (w->Closed) return;
  UpdateTitle(s, *w);
  if (!force && w->Presented && SDL_GetTicks() - w->LastPresent < PresentGapMs) return;
  Render(s, *w);
}

bool PollWindow(Screen& s, uint8_t& code) {
  Window* w = State(s);
  if (w == nullptr) return false;
  // The keyboard is polled between records and bitmap opcodes while a picture is drawn:
  // show the drawing's progress from here, at most every PresentGapMs.
  if (w->Count == 0) PresentWindow(s, false);
  if (w->Count == 0) return false;
  code = w->Queue[w->Head];
  w->Head = (w->Head + 1) % QueueSize;
  --w->Count;
  return true;
}

bool WaitWindow(Screen& s, int milliseconds) {
  Window* w = State(s);
  if (w == nullptr) return false;
  if (w->Count > 0) return true;
  // Short sleeps between looks at the events, not SDL's own wait: that one wakes itself by
  // sending an event to the window on a connection of its own, and once another client has
  // destroyed the window the failed send ends the program when SDL closes that connection.
  const uint32_t end = SDL_GetTicks() + static_cast<uint32_t>(milliseconds);
  while (true) {
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    if (SDL_TICKS_PASSED(SDL_GetTicks(), end)) return false;
    SDL_Delay(WaitLookMs);
  }
}

bool ClosedWindow(const Screen& s) {
  const Window* w = State(s);
  return w != nullptr && w->Closed;
}

// Whether SDL's video can start here; it is shut down again at once.
bool VideoAvailable() {
  if (!StartVideo()) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(0) == 0) SDL_Quit();
  return true;
}

}  // namespace

const VideoBackend WindowBackend = {.Name = "window",
                                    .Available = VideoAvailable,
                                    .Open = OpenWindow,
                                    .Present = PresentWindow,
                                    .PollKey = PollWindow,
                                    .WaitEvent = WaitWindow,
                                    .Closed = ClosedWindow,
                                    .Close = CloseWindow,
                                    .BringsKeys = true};
const VideoBackend FullscreenBackend = {.Name = "fullscreen",
                                        .Available = VideoAvailable,
                                        .Open = OpenFullscreen,
                                        .Present = PresentWindow,
                                        .PollKey = PollWindow,
                                        .WaitEvent = WaitWindow,
                                        .Closed = ClosedWindow,
                                        .Close = CloseWindow,
                                        .BringsKeys = true};

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLIMRO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(GLIMRO_ASAN)
// SDL's video opens a session bus connection whose buffers libdbus keeps until its own
// shutdown, which nothing calls: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif
