// How a screen maps onto a larger picture: the window's scaling rules, the nearest-pixel
// mapping through the palette shared by the window back end and the snapshot writer, and
// the per-axis steps the window renders every rule by.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/video/screen.h"

namespace {

constexpr const char* ScaleNames[] = {"integer", "fit", "sharp"};  // in ScaleRule order

// One screen row mapped across through the column steps: w RGB pixels.
void StepRow(const Screen& s, int y, const ScaleStep* cols, int w, uint8_t* out) {
  const uint8_t* src = s.Pixels + static_cast<int64_t>(y) * s.Width;
  const uint8_t mask = PaletteMask(s);
  for (int x = 0; x < w; ++x, out += 3) {
    const ScaleStep c = cols[x];
    const uint8_t* a = s.Palette[src[c.Index] & mask];
    if (c.Next == 0) {
      out[0] = a[0];
      out[1] = a[1];
      out[2] = a[2];
      continue;
    }
    const uint8_t* b = s.Palette[src[c.Index + 1] & mask];
    const int keep = ScaleOne - c.Next;
    for (int i = 0; i < 3; ++i)
      out[i] = static_cast<uint8_t>((a[i] * keep + b[i] * c.Next + 128) >> 8);
  }
}

}  // namespace

void BaseSize(Adapter adapter, int& w, int& h) {
  w = adapter == Adapter::Herc ? 720 : 640;
  h = adapter == Adapter::Herc ? 540 : 480;
}

bool ParseScaleRule(const char* name, ScaleRule& rule) {
  if (name == nullptr) return false;
  for (const char* const& n : ScaleNames) {
    if (std::strcmp(n, name) == 0) {
      rule = static_cast<ScaleRule>(&n - ScaleNames);
      return true;
    }
  }
  return false;
}

const char* ScaleRuleName(ScaleRule rule) {
  return ScaleNames[static_cast<size_t>(rule)];
}

std::string ScaleRuleNames(const char* between, const char* last) {
  std::string names;
  const size_t n = std::size(ScaleNames);
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) names += i + 1 == n ? last : between;
    names += ScaleNames[i];
  }
  return names;
}

ViewArea ScaleArea(int ww, int wh, Adapter adapter, ScaleRule rule) {
  int bw, bh;
  BaseSize(adapter, bw, bh);
  ww = std::max(ww, 0);
  wh = std::max(wh, 0);
  int k = rule == ScaleRule::Integer ? std::min(ww / bw, wh / bh) : 0;
  int w, h;
  if (k >= 1) {
    w = k * bw;
    h = k * bh;
  } else {
    w = std::min(ww, wh * 4 / 3);
    h = w * 3 / 4;
  }
  return ViewArea{(ww - w) / 2, (wh - h) / 2, w, h};
}

void MapScreenRow(const Screen& s, int w, int h, int y, uint8_t* rgb) {
  const uint8_t* src = s.Pixels + static_cast<int64_t>(y) * s.Height / h * s.Width;
  const uint8_t mask = PaletteMask(s);
  for (int x = 0; x < w; ++x) {
    const uint8_t* c = s.Palette[src[static_cast<int64_t>(x) * s.Width / w] & mask];
    rgb[0] = c[0];
    rgb[1] = c[1];
    rgb[2] = c[2];
    rgb += 3;
  }
}

void MapScreenRgb(const Screen& s, int w, int h, uint8_t* rgb, int pitch) {
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) MapScreenRow(s, w, h, y, rgb + static_cast<int64_t>(y) * pitch);
}

void ScaleSteps(ScaleRule rule, int src, int dst, ScaleStep* steps) {
  const bool mixed = rule == ScaleRule::Sharp && dst >= src;
  for (int x = 0; x < dst; ++x) {
    const int64_t p = static_cast<int64_t>(x) * src / dst;
    steps[x].Index = static_cast<uint16_t>(p);
    steps[x].Next = 0;
    if (!mixed) continue;
    // The footprint is [x, x + 1) * src / dst in screen pixels; the part past p + 1, as a
    // share of the footprint's width src / dst, is (x + 1) * src - (p + 1) * dst over src.
    const int64_t past = static_cast<int64_t>(x + 1) * src - (p + 1) * dst;
    if (past > 0) steps[x].Next = static_cast<uint16_t>((past * ScaleOne + src / 2) / src);
  }
}

void MapScreenSteps(const Screen& s, const ScaleStep* cols, int w, const ScaleStep* rows, int h,
                    uint8_t* rgb, int pitch, uint8_t* line) {
  if (w <= 0 || h <= 0) return;
  const int bytes = w * 3;
  uint8_t* slot[2] = {line, line + bytes};
  int held[2] = {-1, -1};  // the screen row each slot holds
  // The slot holding screen row y, mapped into the slot that does not hold keep.
  auto fetch = [&](int y, int keep) -> const uint8_t* {
    for (int i = 0; i < 2; ++i) {
      if (held[i] == y) return slot[i];
    }
    const int i = held[0] == keep ? 1 : 0;
    StepRow(s, y, cols, w, slot[i]);
    held[i] = y;
    return slot[i];
  };
  for (int y = 0; y < h; ++y, rgb += pitch) {
    const ScaleStep r = rows[y];
    const uint8_t* a = fetch(r.Index, r.Next ? r.Index + 1 : -1);
    if (r.Next == 0) {
      std::memcpy(rgb, a, bytes);
      continue;
    }
    const uint8_t* b = fetch(r.Index + 1, r.Index);
    const int keep = ScaleOne - r.Next;
    for (int i = 0; i < bytes; ++i) {
      rgb[i] = static_cast<uint8_t>((a[i] * keep + b[i] * r.Next + 128) >> 8);
    }
  }
}
