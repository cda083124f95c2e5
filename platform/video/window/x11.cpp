// Xlib is reached through the copy that SDL's X driver has loaded, so the back end needs no
// link dependency of its own; when it cannot be found the hooks are simply not installed.
#include "platform/video/window/x11.h"

#include <SDL_syswm.h>

struct XHooks {
  Display* Dpy = nullptr;
  ::Window Win = 0;
  bool Gone = false;
  int FirstX = 0, FirstY = 0;
};

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

struct Xlib {
  bool Loaded = false;
  ErrorHandler (*SetErrorHandler)(ErrorHandler) = nullptr;
  Atom (*InternAtom)(Display*, const char*, Bool) = nullptr;
  int (*GetWindowProperty)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*,
                           unsigned long*, unsigned long*, unsigned char**) = nullptr;
  int (*Free)(void*) = nullptr;
  int (*MoveResizeWindow)(Display*, ::Window, int, int, unsigned, unsigned) = nullptr;
  int (*Flush)(Display*) = nullptr;
  int (*Sync)(Display*, Bool) = nullptr;
};

template <typename F>
bool Find(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  return f != nullptr;
}

// Loaded once and kept for the run.
const Xlib* Calls() {
  static Xlib x;
  static bool tried = false;
  if (!tried) {
    tried = true;
    void* lib = SDL_LoadObject("libX11.so.6");
    x.Loaded = lib && Find(lib, "XSetErrorHandler", x.SetErrorHandler) &&
               Find(lib, "XInternAtom", x.InternAtom) &&
               Find(lib, "XGetWindowProperty", x.GetWindowProperty) && Find(lib, "XFree", x.Free) &&
               Find(lib, "XMoveResizeWindow", x.MoveResizeWindow) && Find(lib, "XFlush", x.Flush) &&
               Find(lib, "XSync", x.Sync);
  }
  return x.Loaded ? &x : nullptr;
}

XHooks* Current = nullptr;
ErrorHandler Previous = nullptr;

// Requests on our window after another client destroyed it fail; once it is gone, so do the
// renderer's last requests at closing. None of that is a reason to end the program.
int Errors(Display* d, XErrorEvent* e) {
  if (Current &&
      (Current->Gone || (e->resourceid == Current->Win &&
                         (e->error_code == BadWindow || e->error_code == BadDrawable)))) {
    Current->Gone = true;
    return 0;
  }
  return Previous ? Previous(d, e) : 0;
}

// A window manager that follows the usual conventions announces itself on the root window.
bool ManagerRuns(const Xlib& x, Display* d) {
  Atom check = x.InternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = x.GetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                                   &format, &n, &after, &data) == Success &&
               n == 1;
  if (data) x.Free(data);
  return found;
}

}  // namespace

XHooks* AttachX(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  const Xlib* x = Calls();
  if (x == nullptr) return nullptr;
  XHooks* h = new XHooks;
  h->Dpy = info.info.x11.display;
  h->Win = info.info.x11.window;
  SDL_GetWindowPosition(window, &h->FirstX, &h->FirstY);
  Current = h;
  Previous = x->SetErrorHandler(Errors);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return h;
}

bool XGone(const XHooks* h) {
  return h && h->Gone;
}

void WatchX(XHooks* h, const SDL_Event& e) {
  if (h == nullptr || e.type != SDL_SYSWMEVENT || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& xe = e.syswm.msg->msg.x11.event;
  if (xe.type == DestroyNotify && xe.xdestroywindow.window == h->Win) h->Gone = true;
}

void XPlace(XHooks* h, SDL_Window* window, bool full, int width, int height) {
  const Xlib* x = Calls();
  if (h == nullptr || h->Gone || x == nullptr || ManagerRuns(*x, h->Dpy)) return;
  SDL_Rect r{h->FirstX, h->FirstY, width, height};
  if (full) SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &r);
  x->MoveResizeWindow(h->Dpy, h->Win, r.x, r.y, static_cast<unsigned>(r.w),
                      static_cast<unsigned>(r.h));
  x->Flush(h->Dpy);
}

void DetachX(XHooks* h) {
  if (h == nullptr) return;
  const Xlib* x = Calls();
  x->Sync(h->Dpy, False);  // errors of the last requests still reach our handler
  x->SetErrorHandler(Previous);
  Current = nullptr;
  delete h;
}
