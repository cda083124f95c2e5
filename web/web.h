// The browser edition's own pieces that the module's files share.
#pragma once

// Answers what the page asked for while the show waits (every picture as a PNG).
void ServePage();
// A short wait that lets the browser run: its events, timers and painting.
void YieldToPage(int milliseconds);
