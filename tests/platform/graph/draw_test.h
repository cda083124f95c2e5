// Helpers of the drawing tests: a fresh headless kit in a given adapter, and screen areas
// written as small pictures.
#pragma once

#include <memory>
#include <string>

#include "platform/graph/graph.h"

// A kit in graphics mode on the headless back end, defaults set and the screen cleared.
inline std::unique_ptr<GraphState> MakeGraph(Adapter adapter = Adapter::Vga) {
  auto g = std::make_unique<GraphState>();
  InitHeadlessGraph(*g, adapter);
  GraphDefaults(*g);
  ClearDevice(*g);
  return g;
}

// The w x h area at (x, y), one line per row: '.' for colour 0, '#' for GetMaxColor,
// otherwise the colour as a hex digit.
inline std::string Area(const GraphState& g, int x, int y, int w, int h) {
  std::string out;
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      const int c = GetPixel(g, col, row);
      out += c == 0 ? '.' : c == GetMaxColor(g) ? '#' : "0123456789ABCDEF"[c & 15];
    }
    out += '\n';
  }
  return out;
}

// Joins picture rows into the form Area gives.
inline std::string Pic(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) out += std::string(r) + '\n';
  return out;
}
