// The page's view of the screen: the screen scaled onto the stage by the window's own rules
// (the area, and the screen pixels of each output pixel), so the page shows what a window of
// the stage's size shows. The screen's own pixels go to the page's canvas apart. A copy of
// the screen last presented is kept, so a new stage shows it again even after the show has
// moved on (a key clears the screen before the next picture is presented).
#include <cstring>
#include <memory>
#include <vector>

#include "web/page.h"
#include "web/web.h"

namespace {

// Lives for the page: the screen as last presented, and the view's scratch, grown with the
// stage and the screen, never while a picture is drawn.
struct ViewState {
  Screen Shown;
  std::vector<ScaleStep> Cols, Rows;
  std::vector<uint8_t> Rgb, Line;
};

ViewState& View() {
  static ViewState view;
  return view;
}

void Render(const Screen& s) {
  int ww = 0, wh = 0;
  char name[16];
  ScaleRule rule = ScaleRule::Sharp;
  if (s.Pixels == nullptr || !PageStage(ww, wh, name, sizeof name)) return;
  ParseScaleRule(name, rule);
  const ViewArea a = ScaleArea(ww, wh, s.Adapter, rule);
  if (a.W <= 0 || a.H <= 0) return;
  ViewState& v = View();
  v.Cols.resize(a.W);
  v.Rows.resize(a.H);
  v.Rgb.resize(static_cast<size_t>(a.W) * a.H * 3);
  v.Line.resize(static_cast<size_t>(a.W) * 6);
  ScaleSteps(rule, s.Width, a.W, v.Cols.data());
  ScaleSteps(rule, s.Height, a.H, v.Rows.data());
  MapScreenSteps(s, v.Cols.data(), a.W, v.Rows.data(), a.H, v.Rgb.data(), a.W * 3, v.Line.data());
  PageView(v.Rgb.data(), a.W, a.H);
}

}  // namespace

void ShowView(const Screen& s) {
  Screen& kept = View().Shown;
  const size_t bytes = static_cast<size_t>(s.Width) * s.Height;
  if (kept.Capacity < bytes) {
    kept.Storage = std::make_unique<uint8_t[]>(bytes);
    kept.Pixels = kept.Storage.get();
    kept.Capacity = bytes;
  }
  std::memcpy(kept.Pixels, s.Pixels, bytes);
  std::memcpy(kept.Palette, s.Palette, sizeof kept.Palette);
  kept.Width = s.Width;
  kept.Height = s.Height;
  kept.Adapter = s.Adapter;
  Render(kept);
}

void ShowViewAgain() {
  Render(View().Shown);
}
