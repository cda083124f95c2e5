// The two graphics text records: a string fitted into a box in the Triplex font, with its
// embedded colour codes, skipped codes and line breaks (type 24), and plain text at a fixed
// size in the small font from the picture's top-left corner (type 26). Both draw at once
// through the kit, from fixed character arrays on the stack.
#include "wpg/text.h"

#include <cstdlib>

#include "wpg/frame.h"
#include "wpg/handlers.h"
#include "wpg/pass.h"
#include "wpg/reader.h"

namespace {

constexpr uint8_t LineFeed = 10;
constexpr uint8_t CarriageReturn = 13;
constexpr uint8_t FirstVariableCode = 0xD1;  // 0xD1 to 0xFF carry their own length
constexpr uint8_t ColourCodeType = 2;        // the type byte of a 0xD1 colour code
constexpr uint16_t ScaleLimitHigh = 400;
constexpr uint16_t ScaleLimitLow = 25;

// The fixed number of bytes a code below 0xD1 takes, 0 for an ordinary character.
int FixedCodeLength(uint8_t c) {
  switch (c) {
    case 0xC0:
      return 4;
    case 0xC1:
      return 9;
    case 0xC2:
      return 11;
    case 0xC6:
      return 6;
    default:
      return 0;
  }
}

void AppendChar(TextScan& scan, char c) {
  if (scan.Length < MaxTextLine) scan.TextLine[scan.Length++] = c;
}

uint16_t LineWidth(const GraphState& g, const TextScan& scan) {
  return static_cast<uint16_t>(TextWidth(g, scan.TextLine, scan.Length));
}

uint16_t LineHeight(const GraphState& g, const TextScan& scan) {
  return static_cast<uint16_t>(TextHeight(g, scan.TextLine, scan.Length));
}

// Each measurement is taken after the SetUserCharSize of the same turn, at the size just
// set, while the percentage has already moved on; the final sizes depend on that order.
uint16_t FitWidth(GraphState& g, const TextScan& scan, uint16_t boxWidth) {
  uint16_t sx = 100;
  if (LineWidth(g, scan) < boxWidth) {
    do {
      SetUserCharSize(g, sx, 100, 100, 100);
      ++sx;
    } while (!(LineWidth(g, scan) > boxWidth || sx >= ScaleLimitHigh));
  } else {
    do {
      SetUserCharSize(g, sx, 100, 100, 100);
      --sx;
    } while (!(LineWidth(g, scan) < boxWidth || sx <= ScaleLimitLow));
    ++sx;
  }
  return sx;
}

uint16_t FitHeight(GraphState& g, const TextScan& scan, uint16_t sx, uint16_t target) {
  uint16_t sy = 100;
  if (LineHeight(g, scan) < target) {
    do {
      SetUserCharSize(g, sx, 100, sy, 100);
      ++sy;
    } while (!(LineHeight(g, scan) > target || sy >= ScaleLimitHigh));
  } else {
    do {
      SetUserCharSize(g, sx, 100, sy, 100);
      --sy;
    } while (!(LineHeight(g, scan) < target || sy <= ScaleLimitLow));
  }
  return sy;
}

void DrawTextLines(GraphState& g, const TextScan& scan, int16_t boxX1, int16_t boxY1) {
  int lineHeight = TextHeight(g, "A", 1);
  MoveTo(g, boxX1, boxY1 - lineHeight * scan.LineCount);
  for (int i = 0; i < scan.Length; ++i) {
    if (scan.TextLine[i] == static_cast<char>(CarriageReturn)) {
      MoveTo(g, boxX1, GetY(g) + lineHeight);
    } else {
      OutText(g, &scan.TextLine[i], 1);
    }
  }
}

// Pen positions go to the kit as 16-bit values.
void DrawPiece(GraphState& g, int32_t penX, int32_t penY, const char* text, int length) {
  OutTextXY(g, static_cast<int16_t>(penX), static_cast<int16_t>(penY), text, length);
}

int32_t AddWrapping(int32_t a, int b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

// k counts from 1 as in the string's own numbering: TextBytes[k] is textBytes[k - 1].
// A code that would need a byte beyond count ends the scan and has no effect.
void ScanText(GraphState& g, const uint8_t* textBytes, uint16_t count, TextScan& scan) {
  auto at = [textBytes](uint32_t k) { return textBytes[k - 1]; };
  uint32_t k = 1;
  while (k <= count) {
    uint8_t c = at(k);
    if (c >= FirstVariableCode) {
      if (k + 3 > count) return;
      uint32_t last = k + 3 + at(k + 2) + 256u * at(k + 3);
      if (last > count) return;
      if (c == FirstVariableCode && at(k + 1) == ColourCodeType) {
        if (k + 5 > count) return;
        SetColor(g, GetMaxColor(g) == 1 ? 1 : at(k + 5));
        ++scan.ColourCodes;
      }
      k = last + 1;
    } else if (int skip = FixedCodeLength(c)) {
      k += skip;
    } else if (c == LineFeed || c == CarriageReturn) {
      ++scan.LineCount;
      AppendChar(scan, static_cast<char>(CarriageReturn));
      ++k;
    } else {
      AppendChar(scan, static_cast<char>(c));
      ++k;
    }
  }
}

TextFit FitText(GraphState& g, const TextScan& scan, uint16_t boxWidth, uint16_t lineHeightTarget) {
  SetTextStyle(g, TriplexFont, HorizDir, 4);
  SetTextJustify(g, LeftText, BottomText);
  TextFit fit;
  fit.ScaleXPercent = FitWidth(g, scan, boxWidth);
  fit.ScaleYPercent = FitHeight(g, scan, fit.ScaleXPercent, lineHeightTarget);
  ++fit.ScaleXPercent;
  SetUserCharSize(g, fit.ScaleXPercent, 100, fit.ScaleYPercent, 100);
  return fit;
}

void DrawFittedText(Pass& pass) {
  Reader& r = pass.reader;
  GraphState& g = pass.graph;
  ReadWord(r);
  ReadWord(r);
  ReadWord(r);
  uint16_t n = ReadWord(r);
  ReadPoint(pass);
  int16_t boxX1 = static_cast<int16_t>(pass.frame.PointX);
  int16_t boxY1 = static_cast<int16_t>(pass.frame.PointY);
  ReadPoint(pass);
  int16_t boxX2 = static_cast<int16_t>(pass.frame.PointX);
  int16_t boxY2 = static_cast<int16_t>(pass.frame.PointY);
  ReadWord(r);
  ReadWord(r);
  ReadByte(r);
  SetColor(g, 0);

  // All n bytes are read so that the next header is found; only the first ones are kept.
  uint8_t textBytes[MaxTextBytes];
  uint16_t kept = n < MaxTextBytes ? n : MaxTextBytes;
  for (uint16_t i = 0; i < kept; ++i) textBytes[i] = ReadByte(r);
  SkipBytes(r, n - kept);

  TextScan scan;
  ScanText(g, textBytes, kept, scan);
  DrawScannedText(g, scan, boxX1, boxY1, boxX2, boxY2);
}

void DrawScannedText(GraphState& g, const TextScan& scan, int16_t boxX1, int16_t boxY1,
                     int16_t boxX2, int16_t boxY2) {
  uint16_t boxWidth = static_cast<uint16_t>(boxX2 - boxX1);
  uint16_t lineHeightTarget = static_cast<uint16_t>(std::abs(boxY1 - boxY2) / scan.LineCount);
  TextFit fit = FitText(g, scan, boxWidth, lineHeightTarget);

  if (scan.LineCount == 1) {
    OutTextXY(g, boxX1, boxY1 - (fit.ScaleYPercent * 7) / 100, scan.TextLine, scan.Length);
  } else {
    DrawTextLines(g, scan, boxX1, boxY1);
  }
}

void StartFixedText(GraphState& g, FixedText& text, int32_t x, int32_t y) {
  SetTextStyle(g, SmallFont, HorizDir, 4);
  SetUserCharSize(g, 135, 100, 220, 100);
  text.Length = 0;
  text.X = text.StartX = x;
  text.Y = y;
}

// A line longer than LineBuffer is drawn in pieces, each one to the right of the last; LF
// and CR never start a piece, so a line's pieces together move the pen as one text would.
void FixedTextByte(GraphState& g, FixedText& text, uint8_t c) {
  if (c == LineFeed) {
    DrawPiece(g, text.X, text.Y, text.Line, text.Length);
    text.Y = AddWrapping(text.Y, TextHeight(g, text.Line, text.Length));
    text.X = AddWrapping(text.X, TextWidth(g, text.Line, text.Length));
    text.Length = 0;
  } else if (c == CarriageReturn) {
    DrawPiece(g, text.X, text.Y, text.Line, text.Length);
    text.X = text.StartX;
    text.Length = 0;
  } else {
    if (text.Length == MaxLineBuffer) {
      DrawPiece(g, text.X, text.Y, text.Line, text.Length);
      text.X = AddWrapping(text.X, TextWidth(g, text.Line, text.Length));
      text.Length = 0;
    }
    text.Line[text.Length++] = static_cast<char>(c);
  }
}

void EndFixedText(GraphState& g, FixedText& text) {
  DrawPiece(g, text.X, text.Y, text.Line, text.Length);
}

void DrawFixedText(Pass& pass) {
  Reader& r = pass.reader;
  GraphState& g = pass.graph;
  FixedText text;
  StartFixedText(g, text, pass.frame.OriginX, pass.frame.OriginY);
  uint32_t recordLength = r.RecordLength;
  for (uint32_t i = 0; i < recordLength; ++i) {
    if (AtFileEnd(r)) {
      // The file has ended: the rest would be bytes left by earlier fills, up to 2^31 of
      // them. Pass over them with the reader state that reading them leaves, drawing none.
      SkipBytes(r, recordLength - i);
      break;
    }
    FixedTextByte(g, text, ReadByte(r));
  }
  EndFixedText(g, text);
}
