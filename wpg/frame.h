// The picture frame: the Start record's size turned into scale factors, an aspect
// correction and a centred place on the screen with a 10-pixel margin, and the mapping of
// WPG points through it.
#pragma once

#include <cstdint>

struct Pass;

// Screen rows 0 to 9 belong to the show's caption line: bitmaps are drawn from row 10 down
// and never touch them.
constexpr int CaptionRows = 10;

// Recomputed by StartPicture at every drawing pass. AspectX and AspectY are set once for
// the run after graphics mode is entered; HasBitmap lives for the file.
struct PictureFrame {
  double AspectX = 10000, AspectY = 10000;
  double ScaleX = 1, ScaleY = 1;
  uint16_t PixelWidth = 0, PixelHeight = 0;
  int16_t OriginX = 0, OriginY = 0;
  int32_t PointX = 0, PointY = 0;  // the last point read
  bool HasBitmap = false;
};

void StartPicture(Pass& pass);
// The scales, extent and origin of a picture of the given size (WPG units) on a screen of
// maxX + 1 by maxY + 1 pixels, with the frame's aspect ratio.
void FitPicture(PictureFrame& frame, int maxX, int maxY, double picWidth, double picHeight);
// A bar in the fill in force over the picture's area and one pixel around it: the
// background that StartPicture and each background colour paint.
void PaintPictureArea(Pass& pass);
void MapPoint(const PictureFrame& frame, uint16_t x, uint16_t y, uint16_t& px, uint16_t& py);
void ReadPoint(Pass& pass);
