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
#include <climits>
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

// What a glyph looks like: its face, size and transform, and its index in the face.
struct GlyphKey {
  int Face = -1;
  FT_F26Dot6 Size = 0;
  FT_Fixed Matrix[4] = {};
  FT_UInt Index = 0;
  bool operator==(const GlyphKey&) const = default;
};

// A glyph with its origin on a pixel corner: its advance and the whole pixels its outline
// reaches, and, once it has been drawn on the screen and when small enough to keep, its
// bitmap. A glyph off the screen is never rasterised.
struct CachedGlyph {
  GlyphKey Key;
  double Stretch = 0;  // of the advance, which the key's rounded transform does not hold
  double Advance = 0;
  long long BoxLeft = 0, BoxRight = 0, BoxBottom = 0, BoxTop = 0;  // y up, as FreeType's
  int Left = 0, Top = 0;  // pixels right of and below the origin's pixel corner
  int Width = 0, Rows = 0, Pitch = 0;
  bool Empty = false;       // no pixel to draw
  bool Keepable = false;    // small enough for the pool; else drawn in bands each time
  uint32_t Generation = 0;  // the bitmap is in Pool at Offset while this equals the pool's
  uint32_t Offset = 0;
};

constexpr int CacheSlots = 4096;
constexpr uint32_t PoolBytes = 1u << 20;
constexpr uint32_t MaxKeptBytes = 32u << 10;  // larger glyphs are drawn in bands each time
constexpr uint32_t PileKeys = 256;            // more than the faces have glyphs of no advance

// Lives for the run, from the first InitGraph on the Svga screen. The glyph cache only
// saves work: a glyph drawn from it has the pixels it would have if drawn afresh.
struct OutlineFonts {
  Arena arena;
  FT_MemoryRec_ Memory{};
  FT_Library Library = nullptr;
  FT_Face Faces[3] = {};
  GlyphKey Prepared[3];  // the size and transform each face was last set to
  CachedGlyph Cache[CacheSlots];
  // The glyphs one text has drawn at its current origin corner, for marks of no advance.
  GlyphKey Pile[PileKeys];
  uint32_t Generation = 1;  // a new one when the pool is full: every bitmap is dropped
  uint32_t PoolUsed = 0;
  alignas(16) uint8_t ArenaStore[ArenaBytes];
  uint8_t Band[BandRows * BandPitch];
  uint8_t Pool[PoolBytes];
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

// The horizontal scale of the glyphs and their advances: the style's, within 1/64 to 64.
double DrawnStretch(const OutlineStyle& style) {
  return std::isfinite(style.Stretch) ? std::clamp(style.Stretch, 1.0 / 64, 64.0) : 1;
}

// The face, size and transform of a style's glyphs, the same for every character of a text.
GlyphKey StyleKey(const OutlineStyle& style) {
  GlyphKey k;
  k.Face = static_cast<int>(style.Face);
  const double em = std::clamp(std::isfinite(style.Size) ? style.Size : 1.0, 1.0 / 64, MaxEm);
  k.Size = static_cast<FT_F26Dot6>(std::lround(em * 64));
  const double a = std::isfinite(style.Angle) ? style.Angle * M_PI / 180 : 0;
  const double s = DrawnStretch(style);
  k.Matrix[0] = static_cast<FT_Fixed>(std::lround(std::cos(a) * s * 65536));
  k.Matrix[1] = static_cast<FT_Fixed>(std::lround(-std::sin(a) * 65536));
  k.Matrix[2] = static_cast<FT_Fixed>(std::lround(std::sin(a) * s * 65536));
  k.Matrix[3] = static_cast<FT_Fixed>(std::lround(std::cos(a) * 65536));
  return k;
}

// The key of a character's glyph in the style's key, and whether the face has the
// character (if not, the key is of "?", for its advance).
GlyphKey KeyOf(OutlineFonts& f, GlyphKey k, uint32_t code, bool& drawn) {
  FT_Face face = f.Faces[k.Face];
  k.Index = FT_Get_Char_Index(face, code);
  drawn = k.Index != 0;
  if (!drawn) k.Index = FT_Get_Char_Index(face, Question);
  return k;
}

// Loads the key's glyph unhinted as an outline at its size, turned and stretched by
// FreeType's transform, with its origin at (0, 0); nullptr when FreeType cannot.
FT_Outline* LoadOutline(OutlineFonts& f, const GlyphKey& k, double stretch, double& advance) {
  FT_Face face = f.Faces[k.Face];
  GlyphKey set = k;  // FreeType keeps a size and a transform per face
  set.Index = 0;
  if (!(f.Prepared[k.Face] == set)) {
    f.Prepared[k.Face] = GlyphKey{};
    if (FT_Set_Char_Size(face, 0, k.Size, 72, 72)) return nullptr;
    FT_Matrix m{k.Matrix[0], k.Matrix[1], k.Matrix[2], k.Matrix[3]};
    FT_Set_Transform(face, &m, nullptr);
    f.Prepared[k.Face] = set;
  }
  if (FT_Load_Glyph(face, k.Index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return nullptr;
  advance = face->glyph->linearHoriAdvance / 65536.0 * stretch;
  return &face->glyph->outline;
}

// Rasterises outline (origin at (0, 0)) into bitmap, whose bottom left corner lies at
// (x0, y0) in whole pixels of FreeType's space; false on FreeType's error.
bool Rasterise(OutlineFonts& f, FT_Outline& outline, long long x0, long long y0,
               FT_Bitmap& bitmap) {
  const FT_Pos dx = static_cast<FT_Pos>(-x0 * 64), dy = static_cast<FT_Pos>(-y0 * 64);
  FT_Outline_Translate(&outline, dx, dy);
  const FT_Error error = FT_Outline_Get_Bitmap(f.Library, &outline, &bitmap);
  FT_Outline_Translate(&outline, -dx, -dy);
  return error == 0;
}

FT_Bitmap MonoBitmap(uint8_t* buffer, int width, int rows, int pitch) {
  FT_Bitmap b{};
  b.rows = static_cast<unsigned>(rows);
  b.width = static_cast<unsigned>(width);
  b.pitch = pitch;
  b.buffer = buffer;
  b.pixel_mode = FT_PIXEL_MODE_MONO;
  b.num_grays = 2;
  return b;
}

// The cache entry of a key, filled when it was not there with the glyph's advance and box
// (its bitmap is made by Rasterised, when it is drawn). nullptr when FreeType fails.
CachedGlyph* Find(OutlineFonts& f, const GlyphKey& k, double stretch) {
  size_t h = static_cast<size_t>(k.Index) * 0x9E3779B1u ^ static_cast<size_t>(k.Size) * 31 ^
             static_cast<size_t>(k.Face) * 7919;
  for (FT_Fixed m : k.Matrix) h = h * 131 ^ static_cast<size_t>(m);
  CachedGlyph& c = f.Cache[h % CacheSlots];
  if (c.Key == k && c.Stretch == stretch) return &c;
  c.Key = GlyphKey{};
  double advance = 0;
  FT_Outline* outline = LoadOutline(f, k, stretch, advance);
  if (!outline) return nullptr;
  FT_BBox box;
  FT_Outline_Get_CBox(outline, &box);
  c.Key = k;
  c.Stretch = stretch;
  c.Generation = 0;
  c.Advance = advance;
  c.BoxLeft = box.xMin >> 6, c.BoxRight = (box.xMax + 63) >> 6;
  c.BoxBottom = box.yMin >> 6, c.BoxTop = (box.yMax + 63) >> 6;
  c.Left = static_cast<int>(std::clamp<long long>(c.BoxLeft, INT32_MIN / 2, INT32_MAX / 2));
  c.Top = static_cast<int>(std::clamp<long long>(-c.BoxTop, INT32_MIN / 2, INT32_MAX / 2));
  const long long width = c.BoxRight - c.BoxLeft, rows = c.BoxTop - c.BoxBottom;
  c.Empty = width <= 0 || rows <= 0;
  c.Keepable = false;
  c.Width = c.Rows = c.Pitch = 0;
  if (c.Empty || width > MaxSvgaSide || rows > MaxSvgaSide) return &c;
  c.Width = static_cast<int>(width);
  c.Rows = static_cast<int>(rows);
  c.Pitch = (c.Width + 7) / 8;
  c.Keepable = static_cast<uint32_t>(c.Pitch) * static_cast<uint32_t>(c.Rows) <= MaxKeptBytes;
  return &c;
}

// The bitmap of a keepable entry in the pool, rasterised now when it is not there; false
// when FreeType fails.
bool Rasterised(OutlineFonts& f, CachedGlyph& c) {
  if (c.Generation == f.Generation) return true;
  double advance = 0;
  FT_Outline* outline = LoadOutline(f, c.Key, c.Stretch, advance);
  if (!outline) return false;
  const uint32_t bytes = static_cast<uint32_t>(c.Pitch) * static_cast<uint32_t>(c.Rows);
  if (f.PoolUsed + bytes > PoolBytes) {
    ++f.Generation;  // drops every bitmap; the advances and boxes stay
    f.PoolUsed = 0;
  }
  c.Offset = f.PoolUsed;
  uint8_t* buffer = f.Pool + c.Offset;
  std::memset(buffer, 0, bytes);
  FT_Bitmap bitmap = MonoBitmap(buffer, c.Width, c.Rows, c.Pitch);
  if (!Rasterise(f, *outline, c.BoxLeft, c.BoxBottom, bitmap)) return false;
  f.PoolUsed += bytes;
  c.Generation = f.Generation;
  return true;
}

// True when a glyph whose origin's corner is (ox, oy) in FreeType's space has a pixel on
// the screen, pixel (i, j) being the unit square from (i, -j - 1) to (i + 1, -j).
bool OnScreen(const Screen& s, const CachedGlyph& c, long long ox, long long oy) {
  return ox + c.BoxLeft < s.Width && ox + c.BoxRight > 0 && -(oy + c.BoxTop) < s.Height &&
         -(oy + c.BoxBottom) > 0;
}

// Copies the set bits of a mono bitmap whose top left pixel is screen pixel (x, y).
void Blit(Screen& s, const uint8_t* bits, int width, int rows, int pitch, long long x, long long y,
          uint8_t colour) {
  const long long c0 = std::max(0LL, -x), c1 = std::min<long long>(width, s.Width - x);
  const long long r0 = std::max(0LL, -y), r1 = std::min<long long>(rows, s.Height - y);
  for (long long r = r0; r < r1; ++r) {
    const uint8_t* in = bits + r * pitch;
    uint8_t* out = s.Pixels + (y + r) * s.Width;  // x may lie left of the screen
    for (long long c = c0; c < c1; ++c)
      if (in[c >> 3] & (0x80 >> (c & 7))) out[x + c] = colour;
  }
}

// A glyph too large to keep, rasterised a band of screen rows at a time over its part on
// the screen only.
void DrawInBands(GraphState& g, const GlyphKey& k, double stretch, long long ox, long long oy,
                 uint8_t colour) {
  Screen& s = g.screen;
  OutlineFonts& f = *g.Outlines;
  double advance = 0;
  FT_Outline* outline = LoadOutline(f, k, stretch, advance);
  if (!outline) return;
  FT_BBox box;
  FT_Outline_Get_CBox(outline, &box);
  // Screen pixel (i, j) is FreeType's unit square from (i, -j - 1) to (i + 1, -j).
  const long long left = std::max<long long>(ox + (box.xMin >> 6), 0);
  const long long right = std::min<long long>(ox + ((box.xMax + 63) >> 6) - 1, s.Width - 1);
  const long long top = std::max<long long>(-(oy + ((box.yMax + 63) >> 6)), 0);
  const long long bottom = std::min<long long>(-(oy + (box.yMin >> 6)) - 1, s.Height - 1);
  if (left > right || top > bottom) return;
  const int width = static_cast<int>(right - left + 1), pitch = (width + 7) / 8;
  for (long long r0 = top; r0 <= bottom; r0 += BandRows) {
    const int rows = static_cast<int>(std::min<long long>(BandRows, bottom - r0 + 1));
    std::memset(f.Band, 0, static_cast<size_t>(rows) * pitch);
    FT_Bitmap band = MonoBitmap(f.Band, width, rows, pitch);
    // The band's bottom left corner, relative to the glyph's origin.
    if (!Rasterise(f, *outline, left - ox, -(r0 + rows) - oy, band)) return;
    Blit(s, f.Band, width, rows, pitch, left, r0, colour);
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
  if (!g.Outlines) return 0;
  OutlineFonts& f = *g.Outlines;
  const double stretch = DrawnStretch(style);
  const GlyphKey styleKey = StyleKey(style);
  double width = 0;
  for (uint32_t i = 0; i < n; ++i) {
    bool drawn = false;
    const GlyphKey k = KeyOf(f, styleKey, codes[i], drawn);
    if (const CachedGlyph* c = Find(f, k, stretch)) width += c->Advance;
  }
  return width;
}

// Each glyph's origin is put on the pixel corner nearest to its exact place on the
// baseline, so a glyph has the same pixels wherever it is drawn; the pen itself moves by
// the exact advances. A text is drawn in one colour and only sets pixels, so a glyph drawn
// again at the same origin corner changes nothing: a pile of marks of no advance draws
// each of them once.
void DrawOutline(GraphState& g, const OutlineStyle& style, double x, double y,
                 const uint32_t* codes, uint32_t n) {
  if (!g.Outlines) return;
  OutlineFonts& f = *g.Outlines;
  const double a = std::isfinite(style.Angle) ? style.Angle * M_PI / 180 : 0;
  const double ux = std::cos(a), uy = -std::sin(a);  // along the baseline, y down
  const double stretch = DrawnStretch(style);
  const GlyphKey styleKey = StyleKey(style);
  double pen = 0;
  long long pileX = 0, pileY = 0;
  uint32_t piled = 0;
  for (uint32_t i = 0; i < n; ++i) {
    bool drawn = false;
    const GlyphKey k = KeyOf(f, styleKey, codes[i], drawn);
    CachedGlyph* c = Find(f, k, stretch);
    if (!c) continue;
    // The origin's corner in FreeType's space, where y goes up from screen row 0's bottom.
    const double ex = x + pen * ux + 0.5, ey = -(y + pen * uy + 0.5);
    if (!drawn || !(std::fabs(ex) < 1e12 && std::fabs(ey) < 1e12)) {
      pen += c->Advance;
      continue;
    }
    const long long ox = std::llround(ex), oy = std::llround(ey);
    if (piled == 0 || ox != pileX || oy != pileY) pileX = ox, pileY = oy, piled = 0;
    if (std::find(f.Pile, f.Pile + piled, k) != f.Pile + piled) {
      pen += c->Advance;
      continue;
    }
    if (!c->Empty && OnScreen(g.screen, *c, ox, oy)) {
      if (!c->Keepable) {
        DrawInBands(g, k, stretch, ox, oy, style.Colour);
      } else if (Rasterised(f, *c)) {
        Blit(g.screen, f.Pool + c->Offset, c->Width, c->Rows, c->Pitch, ox + c->Left, c->Top - oy,
             style.Colour);
      } else {
        continue;  // FreeType failed: the glyph neither draws nor advances
      }
    }
    if (piled < PileKeys) f.Pile[piled++] = k;
    pen += c->Advance;
  }
}

uint32_t Cp437Code(uint8_t code) {
  return Cp437Unicode[code];
}

size_t OutlineArenaPeak(const GraphState& g) {
  return g.Outlines ? g.Outlines->arena.Peak : 0;
}
