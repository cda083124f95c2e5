// What SDL leaves undone on X. A window that another client destroys must end the show as a
// closed window does, not the whole program through Xlib's default error handler. And with
// no window manager nobody carries out a full-screen request, so the window is moved and
// sized to the screen here, and back. Kept apart from the back end: Xlib's names clash.
#pragma once
#include <SDL.h>

struct XHooks;
// Starts watching an X window; nullptr (and nothing done) for any other kind of window.
XHooks* AttachX(SDL_Window* window);
bool XGone(const XHooks* x);  // the window was destroyed by another client
void WatchX(XHooks* x, const SDL_Event& e);
// Without a window manager: covers the screen, or goes back to a w x h window where the
// window first was.
void XPlace(XHooks* x, SDL_Window* window, bool full, int w, int h);
void DetachX(XHooks* x);
