// The browser edition's own pieces that the module's files share.
#pragma once

struct Screen;

// Answers what the page asked for while the show waits: the view again for a new stage,
// every picture as a PNG.
void ServePage();
// The screen scaled onto the page's stage by the window's rules, for the page to show; and
// the screen last shown so, again, for a new stage or rule.
void ShowView(const Screen& s);
void ShowViewAgain();
// A short wait that lets the browser run: its events, timers and painting.
void YieldToPage(int milliseconds);
