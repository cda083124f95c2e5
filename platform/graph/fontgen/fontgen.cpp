// Build-time tool: writes the embedded font data as a C++ header from the installed font
// packages. The 8x8 bitmap font and the 8x16 text screen font take, for each PC character
// code, the glyph that the console fonts' Unicode tables give for that code's character
// (code page 437, through iconv); the stroked fonts are read from Hershey .jhf files,
// codes 32-126 in order.
// Usage: fontgen OUT.h FONT8.psf.gz[,...] TRIPLEX.jhf SMALL.jhf FONT16.psf.gz[,...]
#include <iconv.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cp437.h"

namespace {

struct ConsoleFont {
  std::vector<std::vector<uint8_t>> Glyphs;  // one byte a row, bit 7 leftmost
  std::map<uint32_t, int> ByCode;            // Unicode character -> glyph index
};

bool ReadGzip(const std::string& path, std::vector<uint8_t>& bytes) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  gzclose(f);
  return n == 0;
}

uint32_t Le32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

// Decodes one UTF-8 character at p (bounded by end); 0 when malformed.
uint32_t Utf8(const uint8_t*& p, const uint8_t* end) {
  uint32_t c = *p++;
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (more) c &= 0x3F >> more;
  while (more-- > 0) {
    if (p >= end) return 0;
    c = c << 6 | (*p++ & 0x3F);
  }
  return c;
}

// Reads a PSF1 or PSF2 font with glyphs 8 pixels wide and rows high, and a Unicode table.
bool ReadPsf(const std::string& path, unsigned rows, ConsoleFont& font) {
  std::vector<uint8_t> b;
  if (!ReadGzip(path, b) || b.size() < 4) return false;
  size_t glyphs, size, start, table;
  unsigned height, width;
  bool psf2 = Le32(b.data()) == 0x864ab572;
  if (b[0] == 0x36 && b[1] == 0x04) {
    glyphs = (b[2] & 1) ? 512 : 256;
    height = size = b[3];
    width = 8;
    start = 4;
    if (!(b[2] & 2)) return false;
  } else if (psf2 && b.size() >= 32) {
    start = Le32(&b[8]);
    if (!(Le32(&b[12]) & 1)) return false;
    glyphs = Le32(&b[16]);
    size = Le32(&b[20]);
    height = Le32(&b[24]);
    width = Le32(&b[28]);
  } else {
    return false;
  }
  if (width != 8 || height != rows || size != rows) return false;
  table = start + glyphs * size;
  if (table > b.size()) return false;
  for (size_t i = 0; i < glyphs; ++i) {
    font.Glyphs.emplace_back(b.begin() + start + i * size, b.begin() + start + (i + 1) * size);
  }
  const uint8_t* p = b.data() + table;
  const uint8_t* end = b.data() + b.size();
  for (size_t i = 0; i < glyphs && p < end; ++i) {
    bool sequence = false;  // after the sequence marker: combining sequences, not used
    while (p < end) {
      uint32_t c;
      if (psf2) {
        if (*p == 0xFF) {
          ++p;
          break;
        }
        if (*p == 0xFE) {
          ++p;
          sequence = true;
          continue;
        }
        c = Utf8(p, end);
      } else {
        if (p + 1 >= end) return false;
        c = p[0] | p[1] << 8;
        p += 2;
        if (c == 0xFFFF) break;
        if (c == 0xFFFE) {
          sequence = true;
          continue;
        }
      }
      if (!sequence && !font.ByCode.count(c)) font.ByCode[c] = static_cast<int>(i);
    }
  }
  return true;
}

struct Stroked {
  std::vector<int> Left, Right, First, Count;  // per glyph, codes 32-126
  std::vector<std::pair<int, int>> Points;     // (x, y); x = PenUp starts a new stroke
  int Top = 0, Bottom = 0;                     // tallest ascender, lowest descender
};
constexpr int PenUp = -128;

// Reads a Hershey .jhf font: per glyph a 5-digit number, a 3-digit count of coordinate
// pairs, then the pairs as letters offset from 'R' (the first pair is the left and right
// bound, " R" lifts the pen). A glyph may continue over several lines.
bool ReadJhf(const std::string& path, Stroked& font) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  bool first = true;
  while (font.Left.size() < 95 && std::getline(in, line)) {
    if (line.size() < 10) continue;
    int count = std::atoi(line.substr(5, 3).c_str());
    std::string pairs = line.substr(8);
    while (static_cast<int>(pairs.size()) < 2 * count && std::getline(in, line)) pairs += line;
    if (count < 1 || static_cast<int>(pairs.size()) < 2 * count) return false;
    font.Left.push_back(pairs[0] - 'R');
    font.Right.push_back(pairs[1] - 'R');
    font.First.push_back(static_cast<int>(font.Points.size()));
    bool up = true;
    for (int i = 1; i < count; ++i) {
      char a = pairs[2 * i], b = pairs[2 * i + 1];
      if (a == ' ' && b == 'R') {
        up = true;
        continue;
      }
      if (up) font.Points.push_back({PenUp, 0});
      up = false;
      int y = b - 'R';
      font.Points.push_back({a - 'R', y});
      if (first || y < font.Top) font.Top = y;
      if (first || y > font.Bottom) font.Bottom = y;
      first = false;
    }
    font.Count.push_back(static_cast<int>(font.Points.size()) - font.First.back());
  }
  return font.Left.size() == 95;
}

void WriteStroked(std::ostream& out, const char* name, const Stroked& f) {
  out << "constexpr StrokePoint " << name << "Points[] = {";
  for (size_t i = 0; i < f.Points.size(); ++i) {
    out << (i % 8 ? " " : "\n    ") << "{" << f.Points[i].first << ", " << f.Points[i].second
        << "},";
  }
  out << "\n};\nconstexpr StrokeGlyph " << name << "Glyphs[95] = {";
  for (size_t i = 0; i < f.Left.size(); ++i) {
    out << (i % 4 ? " " : "\n    ") << "{" << f.Left[i] << ", " << f.Right[i] << ", " << f.First[i]
        << ", " << f.Count[i] << "},";
  }
  out << "\n};\nconstexpr StrokeFont " << name << " = {" << name << "Glyphs, " << name << "Points, "
      << f.Top << ", " << f.Bottom << "};\n";
}

// Reads the comma-separated list of console fonts with glyphs rows high.
bool ReadFonts(const char* list, unsigned rows, std::vector<ConsoleFont>& fonts) {
  std::stringstream paths(list);
  for (std::string path; std::getline(paths, path, ',');) {
    fonts.emplace_back();
    if (!ReadPsf(path, rows, fonts.back())) {
      std::fprintf(stderr, "fontgen: %s is not an 8x%u console font with a Unicode table\n",
                   path.c_str(), rows);
      return false;
    }
  }
  return true;
}

// The glyphs of codes 32-255, from the first font that has the code's character; writes
// them as a table named name of rows bytes per code.
bool WriteBitmap(std::ostream& out, const char* name, unsigned rows,
                 const std::vector<ConsoleFont>& fonts) {
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "fontgen: no converter for code page 437\n");
    return false;
  }
  std::vector<std::vector<uint8_t>> bitmap(256, std::vector<uint8_t>(rows));
  std::string blank;
  for (int code = 32; code < 256; ++code) {
    uint32_t c = 0;
    bool found = false;
    if (Cp437Char(cd, code, c)) {
      for (const ConsoleFont& f : fonts) {
        auto it = f.ByCode.find(c);
        if (it == f.ByCode.end()) continue;
        bitmap[code] = f.Glyphs[it->second];
        found = true;
        break;
      }
    }
    // The console fonts lack a few code page characters (the peseta sign, infinity, ...):
    // those codes stay blank.
    if (!found) {
      blank += ' ';
      blank += std::to_string(code);
    }
  }
  iconv_close(cd);
  if (!blank.empty()) {
    std::printf("fontgen: codes without an 8x%u console glyph, left blank:%s\n", rows,
                blank.c_str());
  }
  out << "constexpr uint8_t " << name << "[256][" << rows << "] = {";
  for (int code = 0; code < 256; ++code) {
    out << (rows > 8 || code % 2 == 0 ? "\n    " : " ") << "{";
    for (unsigned r = 0; r < rows; ++r) out << (r ? ", " : "") << int(bitmap[code][r]);
    out << "},";
  }
  out << "\n};\n";
  return true;
}

// Writes text to path through a temporary name.
bool WriteHeader(const std::string& path, const std::string& text) {
  std::string tmp = path + ".tmp";
  std::ofstream file(tmp);
  file << "// Generated by fontgen from the installed font packages. Do not edit.\n"
       << "#pragma once\n\n"
       << text;
  file.close();
  if (!file || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: fontgen OUT.h FONT8.psf.gz[,...] TRIPLEX.jhf SMALL.jhf TEXT.h "
                 "FONT16.psf.gz[,...]\n");
    return 2;
  }
  std::vector<ConsoleFont> small8, text16;
  if (!ReadFonts(argv[2], 8, small8) || !ReadFonts(argv[6], 16, text16)) return 1;
  Stroked triplex, small;
  if (!ReadJhf(argv[3], triplex) || !ReadJhf(argv[4], small)) {
    std::fprintf(stderr, "fontgen: cannot read the Hershey fonts\n");
    return 1;
  }
  std::ostringstream kit, text;
  if (!WriteBitmap(kit, "BitmapFont", 8, small8) || !WriteBitmap(text, "TextFont", 16, text16)) {
    return 1;
  }
  WriteStroked(kit, "TriplexStrokes", triplex);
  WriteStroked(kit, "SmallStrokes", small);
  return WriteHeader(argv[1], kit.str()) && WriteHeader(argv[5], text.str()) ? 0 : 1;
}
