// The graphics kit: our own software implementation of what the viewer requires of the PC
// graphics interface. It draws into a Screen of palette indices and keeps the kit's state
// (colour, fill, line style, text settings, current position) in one GraphState.
// Every operation clips to the screen; a refused call leaves the state unchanged and sets
// the error code that GraphResult reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/video/screen.h"

// Error codes of GraphResult, as the kit numbers them.
enum GraphError : int {
  GrOk = 0,
  GrNoInitGraph = -1,
  GrNotDetected = -2,
  GrFileNotFound = -3,
  GrInvalidDriver = -4,
  GrNoLoadMem = -5,
  GrNoScanMem = -6,
  GrNoFloodMem = -7,
  GrFontNotFound = -8,
  GrNoFontMem = -9,
  GrInvalidMode = -10,
  GrError = -11,
  GrIOerror = -12,
  GrInvalidFont = -13,
  GrInvalidFontNum = -14,
  GrInvalidVersion = -18,
};

// The drivers and font the program carries, for RegisterBGIdriver / RegisterBGIfont.
enum class BuiltIn : uint8_t { CgaDriver, EgaVgaDriver, HercDriver, TriplexFont };
constexpr size_t BuiltInCount = static_cast<size_t>(BuiltIn::TriplexFont) + 1;

constexpr int SolidLn = 0;
constexpr int UserBitLn = 4;
constexpr int NormWidth = 1;
constexpr int ThickWidth = 3;
constexpr int EmptyFill = 0;
constexpr int SolidFill = 1;
constexpr int UserFill = 12;
constexpr int DefaultFont = 0;
constexpr int TriplexFont = 1;
constexpr int SmallFont = 2;
constexpr int HorizDir = 0;
constexpr int LeftText = 0;
constexpr int CenterText = 1;
constexpr int RightText = 2;
constexpr int BottomText = 0;
constexpr int TopText = 2;
constexpr int CopyPut = 0;

struct GraphPoint {
  int16_t X;
  int16_t Y;
};

// FreeType and its arena, for outline text on the Svga screen (platform/graph/outline.h).
struct OutlineFonts;
struct OutlineFontsFree {
  void operator()(OutlineFonts* fonts) const;
};

// Block images of GetImage and PutImage: a 4-byte header (width and height), then the rows,
// each packed to whole bytes at the mode's bits a pixel (1, 2 or 4 on the classic modes, 8
// on Svga, whose images nothing stores).
constexpr int ImageHeaderBytes = 4;
constexpr int MaxPixelBits = 4;  // of the classic modes
constexpr uint64_t ImageBytes(uint64_t width, uint64_t height, int bits) {
  return ImageHeaderBytes + height * ((width * bits + 7) / 8);
}

// Largest vertex count FillPoly and DrawPoly take (a count word plus the closing copy).
constexpr uint32_t MaxPolyPoints = 65536;

// Faults that tests inject into the kit; the program never sets them.
struct GraphFaults {
  bool Refused[BuiltInCount] = {};  // registering these (indexed by BuiltIn) fails
};

// The kit's state. Lives for the run; GraphDefaults resets the drawing state at the start
// of every drawing pass. Large: create it once (static or heap), never on a small stack.
struct GraphState {
  Screen screen;
  const VideoBackend* Backend = nullptr;  // chosen at InitGraph from the settings
  bool Registered[BuiltInCount] = {};     // RegisterBGIdriver / RegisterBGIfont done
  GraphFaults Faults;                     // tests only: none unless a test sets them
  bool Active = false;                    // graphics mode on
  int Result = GrOk;                      // error code of the last failing operation
  int MaxX = 639, MaxY = 479, MaxColour = 15;
  uint16_t AspectX = 10000, AspectY = 10000;
  int SvgaWidth = 640, SvgaHeight = 480;  // the size InitGraph gives the Svga screen
  int NextColour = 1;                     // Svga: the next palette entry MatchColour assigns
  std::unique_ptr<OutlineFonts, OutlineFontsFree> Outlines;  // set up with the first Svga mode

  int Colour = 15;
  int FillStyle = SolidFill, FillColour = 15;
  uint8_t FillPattern[8] = {};  // the user pattern (style 12)
  int LineStyle = SolidLn, LineThickness = NormWidth;
  uint16_t LinePattern = 0xFFFF;
  int Font = DefaultFont, Direction = HorizDir, CharSize = 1;
  int MulX = 1, DivX = 1, MulY = 1, DivY = 1;  // user character size ratios
  int HorizJustify = LeftText, VertJustify = TopText;
  int X = 0, Y = 0;  // current position

  // Scratch of the polygon filler: fixed storage, never allocated while drawing. Never
  // cleared either: a fill writes each entry before it reads it, so a GraphState made
  // without clearing (new GraphState) touches only the pages that a picture's polygons reach.
  struct PolyEdge {
    int32_t Top, Bottom;      // rows of the upper and the lower end
    int32_t X, Rest;          // on the current row the edge is at X + Rest / Rows exactly
    int32_t StepX, StepRest;  // what one row down adds to X and to Rest
    int32_t Rows;             // Bottom - Top, at least 1
  };
  PolyEdge Edges[MaxPolyPoints];        // the sloped edges by their top row
  int32_t EdgeX[MaxPolyPoints];         // a row's crossings
  uint32_t ActiveEdges[MaxPolyPoints];  // the edges that meet the current row
};

// Set-up and modes.
int RegisterBGIdriver(GraphState& g, BuiltIn driver);  // negative: failure
int RegisterBGIfont(GraphState& g, BuiltIn font);
void InitGraph(GraphState& g, int& driver, int& mode, const char* path);  // driver < 0: failure
// Chooses the back end and the emulated adapter (a GLIMRO_DISPLAY name) that InitGraph
// uses; false, and nothing changed, when there is no back end or the name is unknown.
bool SelectVideo(GraphState& g, const VideoBackend* backend, const char* adapterName);
// The classic adapters by their GLIMRO_DISPLAY names, from the kit's mode table; Svga has
// a name ("svga", for where the screen is shown) but no setting names it.
bool FindAdapter(const char* name, Adapter& adapter);  // false when the name is unknown
const char* AdapterName(Adapter adapter);
// Every classic adapter's name, in Adapter order, for messages: with ", " and " or " they
// read "vga, mcga, ega, cga or herc", with "|" and "|" "vga|mcga|ega|cga|herc".
std::string AdapterNames(const char* between, const char* last);
// The size of the Svga screen at the next InitGraph, each side cut to MinSvgaSide to
// MaxSvgaSide.
void SetSvgaSize(GraphState& g, int width, int height);
// The Svga screen of that size in place of the adapter SelectVideo chose.
void SelectSvga(GraphState& g, int width, int height);
// The window title: the program's name and this text (the file shown), cut to fit.
void SetGraphTitle(GraphState& g, const char* text);
// Registers every driver and the font the program carries, for the callers that have no
// failure of theirs to report.
void RegisterBuiltIns(GraphState& g);
// Enters graphics mode on the headless back end with the given adapter, registering the
// built-in drivers first: for tests, benchmarks, the fuzz target and wpg2png.
void InitHeadlessGraph(GraphState& g, Adapter adapter);
int GraphResult(GraphState& g);  // the last error code, cleared by reading
const char* GraphErrorMsg(int code);
void GraphDefaults(GraphState& g);
void ClearDevice(GraphState& g);
void CloseGraph(GraphState& g);
int GetMaxX(const GraphState& g);
int GetMaxY(const GraphState& g);
int GetMaxColor(const GraphState& g);
int GetX(const GraphState& g);
int GetY(const GraphState& g);
void GetAspectRatio(const GraphState& g, uint16_t& x, uint16_t& y);
void SetRGBPalette(GraphState& g, int index, int red, int green, int blue);
// The default palette of the current mode: the 16 PC colours, or black and white. On the
// Svga screen every entry is free again but 0 (black) and 255 (white).
void LoadDefaultPalette(GraphState& g);
// Svga: the palette entry that shows this colour. Entries are given out on first use and
// never change until LoadDefaultPalette, so what is on the screen keeps its colour; once
// all 256 are taken, the nearest colour in use (by squared RGB distance) is returned.
uint8_t MatchColour(GraphState& g, uint8_t red, uint8_t green, uint8_t blue);
// Shows the framebuffer through the back end (the window back end at most every 16 ms
// unless forced).
void PresentScreen(GraphState& g, bool force);

// Drawing state.
void MoveTo(GraphState& g, int x, int y);
void SetColor(GraphState& g, int colour);
int GetColor(const GraphState& g);
void SetLineStyle(GraphState& g, int style, uint16_t pattern, int thickness);
void SetFillStyle(GraphState& g, int style, int colour);
void SetFillPattern(GraphState& g, const uint8_t pattern[8], int colour);

// Drawing.
void LineTo(GraphState& g, int x, int y);
void Line(GraphState& g, int x1, int y1, int x2, int y2);
void Rectangle(GraphState& g, int x1, int y1, int x2, int y2);
void Bar(GraphState& g, int x1, int y1, int x2, int y2);
void DrawPoly(GraphState& g, uint32_t count, const GraphPoint* points);
void FillPoly(GraphState& g, uint32_t count, const GraphPoint* points);
void Ellipse(GraphState& g, int cx, int cy, int start, int end, int rx, int ry);
void Sector(GraphState& g, int cx, int cy, int start, int end, int rx, int ry);
void PieSlice(GraphState& g, int cx, int cy, int start, int end, int radius);
void FillEllipse(GraphState& g, int cx, int cy, int rx, int ry);
void PutPixel(GraphState& g, int x, int y, int colour);
int GetPixel(const GraphState& g, int x, int y);  // 0 off the screen
uint32_t ImageSize(const GraphState& g, int x1, int y1, int x2, int y2);
void GetImage(const GraphState& g, int x1, int y1, int x2, int y2, uint8_t* buffer);
void PutImage(GraphState& g, int x, int y, const uint8_t* buffer, int mode);

// Text.
void SetTextStyle(GraphState& g, int font, int direction, int size);
void SetUserCharSize(GraphState& g, int multX, int divX, int multY, int divY);
void SetTextJustify(GraphState& g, int horiz, int vert);
int TextWidth(const GraphState& g, const char* text, int length);
int TextHeight(const GraphState& g, const char* text, int length);
void OutTextXY(GraphState& g, int x, int y, const char* text, int length);
void OutText(GraphState& g, const char* text, int length);
