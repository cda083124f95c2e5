// Graphics text of complete rendering: the text attributes (type 13) and the text (type
// 12), drawn in outline fonts from the baseline start, aligned, turned and sized as the
// attributes say. The bytes are UTF-8 when they form valid UTF-8 with a multi-byte
// sequence (as recent writers write them) and code page 437 otherwise; control characters
// are not drawn. The box-fitted (24) and fixed (26) texts are drawn as in classic, read
// within their records, in the colours of the palette in force.
#include "wpg/complete/text.h"

#include <algorithm>
#include <cmath>

#include "platform/graph/outline.h"
#include "wpg/text.h"

namespace {

constexpr uint16_t CourierFont = 0x0DF0, TimesFont = 0x1950;
constexpr double WidthPerHeight = 0.6;  // a width field of 0.6 x the height is no stretch
constexpr uint8_t CentreAlign = 1;

// The length of a valid UTF-8 sequence at text[i] (at most left bytes), 0 when invalid;
// code receives its character.
uint32_t Utf8At(const uint8_t* text, uint32_t left, uint32_t& code) {
  const uint8_t b = text[0];
  uint32_t n = b < 0x80             ? 1
               : (b & 0xE0) == 0xC0 ? 2
               : (b & 0xF0) == 0xE0 ? 3
               : (b & 0xF8) == 0xF0 ? 4
                                    : 0;
  if (n == 0 || n > left) return 0;
  code = n == 1 ? b : b & (0x7F >> n);
  for (uint32_t k = 1; k < n; ++k) {
    if ((text[k] & 0xC0) != 0x80) return 0;
    code = code << 6 | (text[k] & 0x3F);
  }
  static constexpr uint32_t Least[5] = {0, 0, 0x80, 0x800, 0x10000};  // no overlong forms
  if (code < Least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// The C0 controls, DEL and the C1 controls of Unicode.
bool IsControl(uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

OutlineFace FaceOf(uint16_t font) {
  if (font == CourierFont) return OutlineFace::Mono;
  if (font == TimesFont) return OutlineFace::Serif;
  return OutlineFace::Sans;
}

}  // namespace

uint32_t DecodeText(const uint8_t* text, uint32_t n, uint32_t* codes) {
  bool valid = true, multiByte = false;
  for (uint32_t i = 0, step; valid && i < n; i += step) {
    uint32_t code = 0;
    step = Utf8At(text + i, n - i, code);
    valid = step != 0;
    multiByte = multiByte || step > 1;
  }
  uint32_t count = 0;
  if (valid && multiByte) {
    for (uint32_t i = 0, step; i < n; i += step) {
      uint32_t code = 0;
      step = Utf8At(text + i, n - i, code);
      if (!IsControl(code)) codes[count++] = code;
    }
    return count;
  }
  for (uint32_t i = 0; i < n; ++i)
    if (text[i] >= 0x20) codes[count++] = Cp437Code(text[i]);
  return count;
}

void CompleteTextStyle(CompletePass& cp) {
  TextStyle& t = cp.state.Text;
  t.Width = RecordWord(cp);
  t.Height = RecordWord(cp);
  for (int i = 0; i < 10; ++i) RecordByte(cp);
  t.Font = RecordWord(cp);
  RecordByte(cp);
  t.Align = RecordByte(cp);
  RecordByte(cp);  // the vertical alignment: the baseline is at the point whatever it says
  t.Colour = RecordByte(cp);
  t.Angle = static_cast<int16_t>(RecordWord(cp));
  t.Black = false;
}

void CompleteText(CompletePass& cp) {
  const uint32_t n = RecordWord(cp);
  const PathPoint at = RecordPoint(cp, true);
  for (uint32_t i = 0; i < n; ++i) cp.store.Text[i] = RecordByte(cp);
  const TextStyle& t = cp.state.Text;
  if (t.Height == 0) return;
  const uint32_t count = DecodeText(cp.store.Text, n, cp.store.Codes);
  OutlineStyle style;
  style.Face = FaceOf(t.Font);
  style.Size = t.Height / cp.pass.frame.ScaleY;
  style.Stretch = t.Width ? t.Width / (WidthPerHeight * t.Height) : 1;
  style.Angle = t.Angle;
  style.Colour = t.Black ? cp.state.Black : ScreenColour(cp, t.Colour);
  GraphState& g = cp.pass.graph;
  double shift = 0;  // back along the baseline, for centred and right-aligned text
  if (t.Align != 0) {
    const double width = OutlineWidth(g, style, cp.store.Codes, count);
    shift = t.Align == CentreAlign ? width / 2 : width;
  }
  const double a = t.Angle * M_PI / 180;
  DrawOutline(g, style, at.X - shift * std::cos(a), at.Y + shift * std::sin(a), cp.store.Codes,
              count);
}

void CompleteFittedText(CompletePass& cp) {
  GraphState& g = cp.pass.graph;
  RecordWord(cp);
  RecordWord(cp);
  RecordWord(cp);
  const uint16_t n = RecordWord(cp);
  const PathPoint p1 = RecordPoint(cp, false), p2 = RecordPoint(cp, false);
  RecordWord(cp);
  RecordWord(cp);
  RecordByte(cp);
  const uint16_t kept = n < MaxTextBytes ? n : MaxTextBytes;
  for (uint16_t i = 0; i < kept; ++i) cp.store.Text[i] = RecordByte(cp);
  // The colour codes set palette indices; the last one (or 0) is drawn in its colour.
  SetColor(g, 0);
  TextScan scan;
  ScanText(g, cp.store.Text, kept, scan);
  cp.state.DrawColour = GetColor(g);
  SetColor(g, ScreenColour(cp, cp.state.DrawColour));
  auto at = [](double v) {
    return static_cast<int16_t>(std::clamp(std::round(v), -32768.0, 32767.0));
  };
  DrawScannedText(g, scan, at(p1.X), at(p1.Y), at(p2.X), at(p2.Y));
}

// In the colour in effect, from the picture's top left corner.
void CompleteFixedText(CompletePass& cp) {
  GraphState& g = cp.pass.graph;
  SetColor(g, ScreenColour(cp, cp.state.DrawColour));
  FixedText text;
  StartFixedText(g, text, cp.pass.frame.OriginX, cp.pass.frame.OriginY);
  while (cp.state.RecordLeft > 0 && !AtFileEnd(cp.pass.reader))
    FixedTextByte(g, text, RecordByte(cp));
  EndFixedText(g, text);
}
