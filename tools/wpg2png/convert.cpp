// wpg2png's conversion: the show's drawing pass (a 40000-byte FileBuffer, the Start record,
// the picture frame, the palette reset, the record loop and every handler) on the headless
// device, then the screen as a PNG. Host paths, no drive mapping.
#include "tools/wpg2png/convert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/video/png.h"

void StartConverter(Converter& c, const ConvertOptions& options) {
  c.options = options;
  c.graph = std::make_unique<GraphState>();
  c.session = std::make_unique<Session>();
  c.buffer = std::make_unique<uint8_t[]>(FullBufferSize);
  InitHeadlessGraph(*c.graph, options.Adapter);
  UseBuffer(*c.session, c.buffer.get(), FullBufferSize);
  TakeAspect(*c.session, *c.graph);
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
  Session& s = *c.session;
  if (!StartFile(s, file)) {
    EndFile(s);
    reason = "not a WPG file";
    return false;
  }
  const bool drawn = DrawPass(s, *c.graph,
                              PassOptions{.MonoBitmaps = c.options.MonoBitmaps,
                                          .LoadPalette = c.options.LoadPalette,
                                          .Caption = c.options.Caption});
  EndFile(s);
  if (!drawn) reason = "an invalid format (the first record is not a Start record)";
  return drawn;
}

bool ConvertFile(Converter& c, const std::string& input, const std::string& output,
                 std::string& reason) {
  if (!DrawFile(c, input, reason)) return false;
  // --aspect maps the screen onto the window's 4:3 base size, as a monitor showed it.
  int w = 0, h = 0;
  if (c.options.Aspect) BaseSize(c.options.Adapter, w, h);
  if (!WriteSnapshot(c.graph->screen, output.c_str(), w, h)) {
    reason = "cannot write " + output;
    return false;
  }
  return true;
}
