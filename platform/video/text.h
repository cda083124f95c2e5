// The console's text screen: what the program writes to the console, as an 80 x 25
// character screen shows it in the 8 x 16 console font, light grey on black. Pure: the
// window back end shows the Screen it is drawn into like any other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/video/screen.h"

constexpr int TextColumns = 80;
constexpr int TextRows = 25;
constexpr int TextCellWidth = 8;
constexpr int TextCellHeight = 16;
constexpr int TextScreenWidth = TextColumns * TextCellWidth;  // 640 pixels
constexpr int TextScreenHeight = TextRows * TextCellHeight;   // 400 rows
constexpr uint8_t TextInk = 7;  // the palette index of the characters and the cursor

// Lives for the run.
struct TextScreen {
  uint8_t Cells[TextRows][TextColumns];  // PC character codes; a blank cell holds 32
  int Row = 0, Column = 0;               // the cursor
};

// Blanks the screen and puts the cursor at the top left.
void ClearText(TextScreen& t);
// Writes bytes at the cursor as a PC's teletype output: LF starts the next line (the
// console's lines end in LF alone), CR goes back to column 0, BS one column back (to the
// end of the line above from column 0, so an erased line that wrapped goes whole), TAB
// to the next multiple of 8; other codes below 32 are not shown. A character in the last
// column moves the cursor to the next line, and the screen scrolls up a line when the
// cursor passes the last row.
void WriteText(TextScreen& t, const char* bytes, size_t count);
// Gives s the storage of a text screen (TextScreenWidth x TextScreenHeight), once.
void TakeTextStorage(Screen& s);
// Draws the text screen into s (its storage taken): 640 x 400 palette indices, 0 black and
// TextInk light grey, with the cursor (the cell's rows 13 and 14) when cursor is true.
void DrawText(const TextScreen& t, bool cursor, Screen& s);
// The 16 rows of a character of the text font (bit 7 leftmost).
const uint8_t* TextGlyph(uint8_t code);
