// wpg2png's conversion: the show's drawing pass (a 40000-byte FileBuffer, the Start record,
// the picture frame, the palette reset, the record loop and every handler) on the headless
// device, then the screen as a PNG. Host paths, no drive mapping.
#include "tools/wpg2png/convert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "driver/run.h"
#include "platform/video/headless/snapshot.h"

namespace {

bool NoKey() {
  return false;
}

}  // namespace

void StartConverter(Converter& c, const ConvertOptions& options) {
  c.options = options;
  c.graph = std::make_unique<GraphState>();
  c.store = std::make_unique<HandlerStore>();
  c.buffer = std::make_unique<uint8_t[]>(FullBufferSize);
  std::memset(c.buffer.get(), 0, FullBufferSize);
  if (options.Complete) {
    c.complete = std::make_unique<CompleteStore>();
    SetSvgaSize(*c.graph, options.Width, options.Height);
  }
  InitHeadlessGraph(*c.graph, options.Complete ? Adapter::Svga : options.Display);
  c.reader.FileBuffer = c.buffer.get();
  c.reader.BufferSize = FullBufferSize;
  uint16_t ax = 0, ay = 0;
  GetAspectRatio(*c.graph, ax, ay);
  c.frame.AspectX = ax;
  c.frame.AspectY = ay;
}

std::string OutputPath(const ConvertOptions& options, const std::string& input) {
  const size_t slash = input.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : input.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? input : input.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  if (!options.OutDir.empty()) dir = options.OutDir + "/";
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
  c.reader.File = &file;
  StartBuffer(c.reader);
  if (!HasWpgHeader(c.reader)) {
    CloseByteFile(file);
    c.reader.File = nullptr;  // file ends with this call
    reason = "not a WPG file";
    return false;
  }
  GraphState& g = *c.graph;
  GraphDefaults(g);
  ClearDevice(g);
  c.frame.HasBitmap = false;
  Pass pass{c.reader, c.frame, c.palette, g, *c.store, c.options.MonoBitmaps, c.options.LoadPalette,
            NoKey};
  const std::string& caption = c.options.Caption;
  const char* text = caption.empty() ? nullptr : caption.c_str();
  const bool drawn = c.complete ? DrawCompletePicture(pass, *c.complete, text, int(caption.size()))
                                : DrawPicture(pass, text, int(caption.size()));
  CloseByteFile(file);
  c.reader.File = nullptr;
  if (!drawn) reason = "an invalid format (the first record is not a Start record)";
  return drawn;
}

bool ConvertFile(Converter& c, const std::string& input, const std::string& output,
                 std::string& reason) {
  if (!DrawFile(c, input, reason)) return false;
  // --aspect maps the screen onto the window's 4:3 base size, as a monitor showed it.
  int w = 0, h = 0;
  if (c.options.Aspect && !c.options.Complete) BaseSize(c.options.Display, w, h);
  if (!WriteSnapshot(c.graph->screen, output.c_str(), w, h)) {
    reason = "cannot write " + output;
    return false;
  }
  return true;
}
