// wpg2png's conversion: the show's drawing pass (a 40000-byte FileBuffer, the Start record,
// the picture frame, the palette reset, the record loop and every handler) on the headless
// device, then the screen as a PNG. Host paths, no drive mapping.
#include "tools/wpg2png/convert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "wpg/records.h"

namespace {

// The drawing pass over an open file, which the file's turn closes.
bool DrawOpenFile(Converter& c, ByteFile& file, std::string& reason) {
  Session& s = *c.session;
  if (!StartFile(s, file)) {
    EndFile(s);
    reason = "not a WPG file";
    return false;
  }
  const bool drawn = DrawPass(
      s, *c.graph,
      PassOptions{.MonoBitmaps = c.options.MonoBitmaps,
                  .LoadPalette = c.options.LoadPalette,
                  .Caption = c.options.Caption,
                  .Render = c.options.Complete ? RenderMode::Complete : RenderMode::Classic});
  EndFile(s);
  if (!drawn) reason = "an invalid format (the first record is not a Start record)";
  return drawn;
}

}  // namespace

void StartConverter(Converter& c, const ConvertOptions& options) {
  c.options = options;
  c.graph = std::make_unique<GraphState>();
  c.session = std::make_unique<Session>();
  c.buffer = std::make_unique<uint8_t[]>(FullBufferSize);
  if (options.Complete) {
    UseComplete(*c.session);
    SelectSvga(*c.graph, options.Width, options.Height);
  }
  InitHeadlessGraph(*c.graph, options.Complete ? Adapter::Svga : options.Adapter);
  UseBuffer(*c.session, c.buffer.get(), FullBufferSize);
  TakeAspect(*c.session, *c.graph);
}

std::string OutputPath(const ConvertOptions& options, const std::string& input) {
  const size_t slash = input.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : input.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? input : input.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  if (!options.OutDir.empty()) {
    dir = options.OutDir;
    if (dir.back() != '/') dir += '/';
  }
  return dir + base + ".png";
}

bool DrawFile(Converter& c, const std::string& input, std::string& reason) {
  ByteFile file;
  file.Fd = open(input.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not block
  if (file.Fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  // Only a regular file is read: a read error on a folder or a device would end the run
  // as the DOS layer ends it for every I/O error, and a pipe cannot be rewound.
  struct stat st = {};
  if (fstat(file.Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file";
    CloseByteFile(file);
    return false;
  }
  return DrawOpenFile(c, file, reason);
}

bool DrawBytes(Converter& c, const uint8_t* bytes, size_t size, std::string& reason) {
  static const uint8_t none = 0;  // an empty file still needs memory to stand for it
  ByteFile file;
  OpenMemoryFile(size > 0 ? bytes : &none, size, file);
  return DrawOpenFile(c, file, reason);
}

ScreenArea TrimArea(const Converter& c) {
  const GraphState& g = *c.graph;
  const PictureFrame& f = c.session->frame;
  // Only a classic bitmap is placed without the frame; complete rendering stretches every
  // bitmap over its rectangle in the picture area.
  if (f.HasBitmap && !c.options.Complete) return {0, CaptionRows, GetMaxX(g), GetMaxY(g)};
  return {std::max(f.OriginX - 1, 0), std::max(f.OriginY - 1, 0),
          std::min(f.OriginX + f.PixelWidth + 1, GetMaxX(g)),
          std::min(f.OriginY + f.PixelHeight + 1, GetMaxY(g))};
}

bool WritePicture(Converter& c, const std::string& output, std::string& reason) {
  // --aspect maps the screen onto the window's 4:3 base size, as a monitor showed it.
  int w = 0, h = 0;
  if (c.options.Aspect && !c.options.Complete) BaseSize(c.options.Adapter, w, h);
  ScreenArea trim;
  if (c.options.Trim) trim = TrimArea(c);
  const ScreenArea* area = c.options.Trim ? &trim : nullptr;
  const Screen& s = c.graph->screen;
  if (output == "-" ? WriteSnapshotTo(s, stdout, w, h, area)
                    : WriteSnapshot(s, output.c_str(), w, h, area))
    return true;
  reason = "cannot write " + (output == "-" ? std::string("standard output") : output) + ": " +
           std::strerror(errno);
  return false;
}

int ThumbnailSide(const uint8_t* head, size_t n, int size) {
  // The Start record first: its type, a one-, three- or five-byte length, then the version,
  // the flags, and the picture's width and height in WPG units.
  size_t at = FirstRecord;
  if (n < at + 2 || std::memcmp(head, WpgFileHeader, FirstRecord) != 0 ||
      head[at] != TypeByte(RecordKind::Start))
    return MinSvgaSide;
  at += 2;
  if (head[at - 1] == 0xFF) at += n > at + 1 && (head[at + 1] & 0x80) ? 4 : 2;
  if (n < at + 6) return MinSvgaSide;
  const double width = head[at + 2] | head[at + 3] << 8;
  const double height = head[at + 4] | head[at + 5] << 8;
  if (width == 0 && height == 0) return MinSvgaSide;
  // The trimmed rectangle is the picture area and one pixel around it; on a square screen
  // of side s its longer side is about s - 18 (the 10-pixel margins, the pixel around it
  // and the last column). The fit's rounding decides the last pixel, so the side is
  // corrected until the frame says so.
  PictureFrame f;  // square pixels, as on the complete screen
  int side = size + 18;
  for (int tries = 0; tries < 4; ++tries) {
    side = std::clamp(side, MinSvgaSide, MaxSvgaSide);
    FitPicture(f, side - 1, side - 1, width, height);
    const int longer = std::max(f.PixelWidth, f.PixelHeight) + 3;
    if (longer == size) break;
    side += size - longer;
  }
  return side;
}

bool ConvertFile(Converter& c, const std::string& input, const std::string& output,
                 std::string& reason) {
  return DrawFile(c, input, reason) && WritePicture(c, output, reason);
}
