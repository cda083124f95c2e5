// Outline text through FreeType. FreeType's memory is a fixed arena of size classes
// (16 bytes doubling upwards): a freed block goes back to its class and serves the next
// request of that class, so the arena's use settles after the first glyphs and never
// grows during the run. Each glyph is loaded unhinted as an outline at the exact size,
// turned and stretched by FreeType's transform, and rasterised by FreeType's monochrome
// rasteriser into a band buffer that covers only the part of the glyph on the screen, a
// band of rows at a time; set bits are copied in the text colour.
#include "platform/graph/outline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "outlinedata.h"

namespace {

constexpr size_t ArenaBytes = size_t{1} << 20;  // the three faces and a glyph take about 40 KB
constexpr int Classes = 24;                     // 16 bytes to 128 MB
constexpr size_t BlockHead = 16;  // a block's class, kept in front of it (and alignment)
constexpr int BandRows = 512;
constexpr int BandPitch = (MaxSvgaSide + 7) / 8;
constexpr double MaxEm = 4.0 * MaxSvgaSide;  // larger text is drawn at this size
constexpr uint32_t Question = '?';

struct Arena {
  uint8_t* Base = nullptr;
  size_t Used = 0, Peak = 0, Held = 0;
  void* Free[Classes] = {};
};

size_t ClassBytes(int k) {
  return size_t{16} << k;
}

int ClassFor(size_t bytes) {
  int k = 0;
  while (k < Classes && ClassBytes(k) < bytes + BlockHead) ++k;
  return k;
}

// A block is its class (at its start) and, while it is free, the next free block of its
// class (at LinkAt); what FreeType gets begins BlockHead bytes in.
constexpr size_t LinkAt = 8;

void*& Link(uint8_t* block) {
  return *reinterpret_cast<void**>(block + LinkAt);
}

void* ArenaAlloc(FT_Memory memory, long size) {
  Arena& a = *static_cast<Arena*>(memory->user);
  if (size <= 0) return nullptr;
  const int k = ClassFor(static_cast<size_t>(size));
  if (k >= Classes) return nullptr;
  uint8_t* block = static_cast<uint8_t*>(a.Free[k]);
  if (block) {
    a.Free[k] = Link(block);
  } else {
    if (a.Used + ClassBytes(k) > ArenaBytes) return nullptr;
    block = a.Base + a.Used;
    a.Used += ClassBytes(k);
    std::memcpy(block, &k, sizeof k);
  }
  a.Held += ClassBytes(k);
  a.Peak = std::max(a.Peak, a.Held);
  return block + BlockHead;
}

void ArenaFree(FT_Memory memory, void* p) {
  if (!p) return;
  Arena& a = *static_cast<Arena*>(memory->user);
  uint8_t* block = static_cast<uint8_t*>(p) - BlockHead;
  int k;
  std::memcpy(&k, block, sizeof k);
  Link(block) = a.Free[k];
  a.Free[k] = block;
  a.Held -= ClassBytes(k);
}

void* ArenaRealloc(FT_Memory memory, long current, long size, void* p) {
  if (!p) return ArenaAlloc(memory, size);
  uint8_t* block = static_cast<uint8_t*>(p) - BlockHead;
  int k;
  std::memcpy(&k, block, sizeof k);
  if (static_cast<size_t>(size) + BlockHead <= ClassBytes(k)) return p;
  void* q = ArenaAlloc(memory, size);
  if (!q) return nullptr;
  std::memcpy(q, p, static_cast<size_t>(std::min(current, size)));
  ArenaFree(memory, p);
  return q;
}

}  // namespace

// Lives for the run, from the first InitGraph on the Svga screen.
struct OutlineFonts {
  Arena arena;
  FT_MemoryRec_ Memory{};
  FT_Library Library = nullptr;
  FT_Face Faces[3] = {};
  alignas(16) uint8_t ArenaStore[ArenaBytes];
  uint8_t Band[BandRows * BandPitch];
};

void OutlineFontsFree::operator()(OutlineFonts* f) const {
  if (f->Library) FT_Done_Library(f->Library);
  delete f;
}

namespace {

bool OpenFaces(OutlineFonts& f) {
  const unsigned char* data[3] = {SerifFont, SansFont, MonoFont};
  const unsigned long sizes[3] = {SerifFontSize, SansFontSize, MonoFontSize};
  for (int i = 0; i < 3; ++i)
    if (FT_New_Memory_Face(f.Library, data[i], static_cast<FT_Long>(sizes[i]), 0, &f.Faces[i]))
      return false;
  return true;
}

// The face at the style's size, turned and stretched; nullptr when fonts are not there.
FT_Face Prepare(GraphState& g, const OutlineStyle& style) {
  if (!g.Outlines) return nullptr;
  FT_Face face = g.Outlines->Faces[static_cast<int>(style.Face)];
  const double em = std::clamp(std::isfinite(style.Size) ? style.Size : 1.0, 1.0 / 64, MaxEm);
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72))
    return nullptr;
  const double a = std::isfinite(style.Angle) ? style.Angle * M_PI / 180 : 0;
  const double s = std::isfinite(style.Stretch) ? std::clamp(style.Stretch, 1.0 / 64, 64.0) : 1;
  FT_Matrix m;
  m.xx = static_cast<FT_Fixed>(std::lround(std::cos(a) * s * 65536));
  m.xy = static_cast<FT_Fixed>(std::lround(-std::sin(a) * 65536));
  m.yx = static_cast<FT_Fixed>(std::lround(std::sin(a) * s * 65536));
  m.yy = static_cast<FT_Fixed>(std::lround(std::cos(a) * 65536));
  FT_Set_Transform(face, &m, nullptr);
  return face;
}

// The glyph of a character, or of "?" for its advance when the face lacks it (then not
// drawn); the unhinted advance in pixels, stretched.
bool LoadGlyph(FT_Face face, uint32_t code, double stretch, double& advance, bool& drawn) {
  FT_UInt index = FT_Get_Char_Index(face, code);
  drawn = index != 0;
  if (!drawn) index = FT_Get_Char_Index(face, Question);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
  advance = face->glyph->linearHoriAdvance / 65536.0 * stretch;
  return true;
}

// Rasterises the loaded outline with its origin at the screen point (x, y) and copies it.
void PutGlyph(GraphState& g, FT_Outline& outline, double x, double y, uint8_t colour) {
  Screen& s = g.screen;
  OutlineFonts& f = *g.Outlines;
  // Pixel (i, j) covers FreeType's unit square from (i, -j - 1) to (i + 1, -j): screen
  // centres sit half a pixel in, and FreeType's y goes up.
  const double ox = (x + 0.5) * 64, oy = -(y + 0.5) * 64;
  if (!(std::fabs(ox) < 1e15 && std::fabs(oy) < 1e15)) return;
  const FT_Pos px = static_cast<FT_Pos>(std::llround(ox)),
               py = static_cast<FT_Pos>(std::llround(oy));
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  const long long left = std::max<long long>((box.xMin + px) >> 6, 0);
  const long long right = std::min<long long>(((box.xMax + px + 63) >> 6) - 1, s.Width - 1);
  const long long top = std::max<long long>(-((box.yMax + py + 63) >> 6), 0);
  const long long bottom = std::min<long long>(-((box.yMin + py) >> 6) - 1, s.Height - 1);
  if (left > right || top > bottom) return;
  const int width = static_cast<int>(right - left + 1);
  for (long long r0 = top; r0 <= bottom; r0 += BandRows) {
    const int rows = static_cast<int>(std::min<long long>(BandRows, bottom - r0 + 1));
    const int pitch = (width + 7) / 8;
    std::memset(f.Band, 0, static_cast<size_t>(rows) * pitch);
    FT_Bitmap band{};
    band.rows = static_cast<unsigned>(rows);
    band.width = static_cast<unsigned>(width);
    band.pitch = pitch;
    band.buffer = f.Band;
    band.pixel_mode = FT_PIXEL_MODE_MONO;
    band.num_grays = 2;
    const FT_Pos dx = px - left * 64, dy = py + (r0 + rows) * 64;
    FT_Outline_Translate(&outline, dx, dy);
    const FT_Error error = FT_Outline_Get_Bitmap(f.Library, &outline, &band);
    FT_Outline_Translate(&outline, -dx, -dy);
    if (error) return;
    for (int r = 0; r < rows; ++r) {
      const uint8_t* in = f.Band + static_cast<size_t>(r) * pitch;
      uint8_t* out = s.Pixels + (r0 + r) * s.Width + left;
      for (int c = 0; c < width; ++c)
        if (in[c >> 3] & (0x80 >> (c & 7))) out[c] = colour;
    }
  }
}

}  // namespace

bool StartOutlineFonts(GraphState& g) {
  if (g.Outlines) return true;
  std::unique_ptr<OutlineFonts, OutlineFontsFree> f(new OutlineFonts);
  f->arena.Base = f->ArenaStore;
  f->Memory.user = &f->arena;
  f->Memory.alloc = ArenaAlloc;
  f->Memory.free = ArenaFree;
  f->Memory.realloc = ArenaRealloc;
  if (FT_New_Library(&f->Memory, &f->Library)) {
    f->Library = nullptr;
    return false;
  }
  FT_Add_Default_Modules(f->Library);
  if (!OpenFaces(*f)) return false;
  g.Outlines = std::move(f);
  return true;
}

double OutlineWidth(GraphState& g, const OutlineStyle& style, const uint32_t* codes, uint32_t n) {
  FT_Face face = Prepare(g, style);
  if (!face) return 0;
  double width = 0;
  for (uint32_t i = 0; i < n; ++i) {
    double advance = 0;
    bool drawn = false;
    if (LoadGlyph(face, codes[i], style.Stretch, advance, drawn)) width += advance;
  }
  return width;
}

void DrawOutline(GraphState& g, const OutlineStyle& style, double x, double y,
                 const uint32_t* codes, uint32_t n) {
  FT_Face face = Prepare(g, style);
  if (!face) return;
  const double a = style.Angle * M_PI / 180;
  const double ux = std::cos(a), uy = -std::sin(a);  // along the baseline, y down
  double pen = 0;
  for (uint32_t i = 0; i < n; ++i) {
    double advance = 0;
    bool drawn = false;
    if (!LoadGlyph(face, codes[i], style.Stretch, advance, drawn)) continue;
    if (drawn) PutGlyph(g, face->glyph->outline, x + pen * ux, y + pen * uy, style.Colour);
    pen += advance;
  }
}

uint32_t Cp437Code(uint8_t code) {
  return Cp437Unicode[code];
}

size_t OutlineArenaPeak(const GraphState& g) {
  return g.Outlines ? g.Outlines->arena.Peak : 0;
}
