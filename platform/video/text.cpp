// The console's text screen: teletype output into a grid of cells, and the grid drawn in
// the 8 x 16 console font generated at build time.
#include "platform/video/text.h"

#include <cstring>

#include "textfont.h"

namespace {

constexpr uint8_t Blank = 32;
constexpr int CursorTop = 13, CursorBottom = 14;  // the cell rows the cursor covers
constexpr uint8_t LightGrey = 0xAA;
constexpr int TabStop = 8;

void NextLine(TextScreen& t) {
  t.Column = 0;
  if (t.Row + 1 < TextRows) {
    ++t.Row;
    return;
  }
  // Scrolling overwrites the top row with the 24 rows below it. Source and target overlap, so this
  // has to be memmove. Row stays on the last row, which is then blanked.
  std::memmove(t.Cells[0], t.Cells[1], sizeof t.Cells - sizeof t.Cells[0]);
  std::memset(t.Cells[TextRows - 1], Blank, sizeof t.Cells[0]);
}

// Wraps as soon as column 79 is filled, so Column is back in 0..79 before the next store. An LF
// right after an 80th character therefore moves down a second line.
void Put(TextScreen& t, uint8_t code) {
  t.Cells[t.Row][t.Column] = code;
  if (++t.Column == TextColumns) NextLine(t);
}

}  // namespace

void ClearText(TextScreen& t) {
  std::memset(t.Cells, Blank, sizeof t.Cells);
  t.Row = 0;
  t.Column = 0;
}

void WriteText(TextScreen& t, const char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Unsigned, so that codes from 128 up pass the test below even where char is signed.
    const uint8_t c = static_cast<uint8_t>(bytes[i]);
    if (c >= 32) {
      Put(t, c);
    } else if (c == '\n') {
      NextLine(t);
    } else if (c == '\r') {
      t.Column = 0;
    } else if (c == '\b') {
      // Only the cursor moves; the cell keeps its character until something is written over it. At
      // the top left nothing happens.
      if (t.Column > 0) {
        --t.Column;
      } else if (t.Row > 0) {
        --t.Row;
        t.Column = TextColumns - 1;
      }
    } else if (c == '\t') {
      const int row = t.Row;
      // Writes at least one blank, erasing what it passes: from column 5 three blanks reach 8,
      // from column 8 eight reach 16.
      do Put(t, Blank);
      while (t.Row == row && t.Column % TabStop != 0);
    }
  }
}

void TakeTextStorage(Screen& s) {
  const size_t bytes = size_t{TextScreenWidth} * TextScreenHeight;
  if (s.Capacity >= bytes) return;
  // Frees any smaller buffer, so earlier copies of Pixels dangle. The new bytes are uninitialised
  // until DrawText sets every one.
  s.Storage.reset(new uint8_t[bytes]);
  s.Pixels = s.Storage.get();
  s.Capacity = bytes;
}

void DrawText(const TextScreen& t, bool cursor, Screen& s) {
  s.Width = TextScreenWidth;
  s.Height = TextScreenHeight;
  std::memset(s.Palette, 0, sizeof s.Palette);
  std::memset(s.Palette[TextInk], LightGrey, 3);
  for (int row = 0; row < TextRows; ++row) {
    for (int col = 0; col < TextColumns; ++col) {
      const uint8_t* glyph = TextGlyph(t.Cells[row][col]);
      const bool here = cursor && row == t.Row && col == t.Column;
      uint8_t* cell = s.Pixels + (row * TextCellHeight) * s.Width + col * TextCellWidth;
      for (int y = 0; y < TextCellHeight; ++y, cell += s.Width) {
        const uint8_t bits = here && y >= CursorTop && y <= CursorBottom ? 0xFF : glyph[y];
        // x = 0 tests bit 7, the leftmost pixel, and x = 7 tests bit 0.
        for (int x = 0; x < TextCellWidth; ++x) cell[x] = (bits << x) & 0x80 ? TextInk : 0;
      }
    }
  }
}

const uint8_t* TextGlyph(uint8_t code) {
  return TextFont[code];
}
