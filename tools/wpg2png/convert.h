// wpg2png's conversion: one picture file drawn by the show's own drawing pass on the
// headless device, without caption, wait or keyboard, and written as a PNG.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/video/png.h"
#include "wpg/session.h"

struct ConvertOptions {
  ::Adapter Adapter = ::Adapter::Vga;
  bool LoadPalette = false;  // as /P
  bool MonoBitmaps = false;  // as /M
  bool Aspect = false;       // scale the output to 4:3 by the window's mapping rule
  bool Trim = false;         // write only the picture's area (TrimArea)
  std::string Caption;       // drawn where the show draws its caption, when not empty
  std::string OutDir;        // empty: beside each input
  bool Complete = false;     // complete rendering on the Svga screen of Width x Height
  int Width = 640, Height = 480;
};

// Everything the conversions of one run share: one drawing session with its FileBuffer,
// one screen.
struct Converter {
  ConvertOptions options;
  std::unique_ptr<GraphState> graph;
  std::unique_ptr<Session> session;
  std::unique_ptr<uint8_t[]> buffer;
};

void StartConverter(Converter& c, const ConvertOptions& options);
// The output path for an input: its base name with the last extension replaced by .png.
std::string OutputPath(const ConvertOptions& options, const std::string& input);
// Draws one file into the converter's screen; false with the reason when it cannot be drawn.
bool DrawFile(Converter& c, const std::string& input, std::string& reason);
// The same for a picture held in memory (standard input, read to its end).
bool DrawBytes(Converter& c, const uint8_t* bytes, size_t size, std::string& reason);
// The part of the screen a trimmed PNG shows, from the last drawing: the picture's
// background rectangle cut to the screen or, for a picture with a bitmap, every row below
// the caption.
ScreenArea TrimArea(const Converter& c);
// Writes the drawn screen to output, or to standard output when output is "-"; false with
// the reason (and the system's) when it fails.
bool WritePicture(Converter& c, const std::string& output, std::string& reason);
// Thumbnails: SIZE pixels on the trimmed PNG's longer side, SIZE from MinThumbnail to
// MaxThumbnail (a screen side of 64 to 8192 leaves room for that).
constexpr int MinThumbnail = 48, MaxThumbnail = 4096;
// The side of the square complete screen on which a picture's trimmed PNG has size pixels
// on its longer side, worked out by the picture frame's own fit from the Start record in
// the file's first bytes (head, n of them); MinSvgaSide when they hold no Start record or
// the picture has no size.
int ThumbnailSide(const uint8_t* head, size_t n, int size);
// Draws input and writes it to output; false with the reason when it fails.
bool ConvertFile(Converter& c, const std::string& input, const std::string& output,
                 std::string& reason);
