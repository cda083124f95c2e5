// The test WPG writer: builds picture bytes in memory, record by record. A length form
// that cannot hold the stated length is a mistake in the test and stops it at once.
#include "tests/support/wpgwriter.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Values become little-endian byte vectors through Words, Points, Text and Cat, and WpgWriter
// appends them to its one buffer as header plus data. Every record goes through the four-argument
// Record, which takes its header from RecordHeader. Calls append in order and return the writer
// for chaining, so the call order is the file order; nothing is written to disk until Save.
void Fail(const char* what) {
  std::fprintf(stderr, "WpgWriter: %s\n", what);
  std::abort();
}

void PutWord(Bytes& out, uint16_t w) {
  out.push_back(static_cast<uint8_t>(w & 0xFF));
  out.push_back(static_cast<uint8_t>(w >> 8));
}

}  // namespace

Bytes Words(std::initializer_list<uint16_t> words) {
  Bytes out;
  for (uint16_t w : words) PutWord(out, w);
  return out;
}

Bytes Points(std::initializer_list<std::pair<uint16_t, uint16_t>> points) {
  Bytes out;
  for (const auto& p : points) {
    PutWord(out, p.first);
    PutWord(out, p.second);
  }
  return out;
}

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes RecordHeader(uint8_t type, uint32_t statedLength, int form) {
  if (statedLength > 0x7FFFFFFFu) Fail("a stated length above 2^31 - 1 has no form");
  // The limits follow from the coding: 255 in the length byte announces a longer form, and the top
  // bit of the next word tells six bytes from four.
  if (form == 0) form = statedLength <= 254 ? 2 : statedLength <= 32767 ? 4 : 6;
  Bytes out{type};
  if (form == 2) {
    if (statedLength > 254) Fail("the 2-byte form holds at most 254");
    out.push_back(static_cast<uint8_t>(statedLength));
  } else if (form == 4) {
    if (statedLength > 32767) Fail("the 4-byte form holds at most 32767");
    out.push_back(0xFF);
    PutWord(out, static_cast<uint16_t>(statedLength));
  } else if (form == 6) {
    // The high word comes first although each word is little-endian: 70000 is 0x11170, so the
    // bytes after the type are FF 01 80 70 11.
    out.push_back(0xFF);
    PutWord(out, static_cast<uint16_t>(0x8000 | (statedLength >> 16)));
    PutWord(out, static_cast<uint16_t>(statedLength & 0xFFFF));
  } else {
    Fail("the length form is 2, 4 or 6");
  }
  return out;
}

WpgWriter::WpgWriter(uint16_t width, uint16_t height) {
  bytes_.assign(WpgFileHeader, WpgFileHeader + FirstRecord);
  // Two bytes the viewer does not use (version and flags), then the picture size.
  Record(TypeByte(RecordKind::Start), Cat({{1, 0}, Words({width, height})}));
}

WpgWriter WpgWriter::HeaderOnly() {
  WpgWriter w;
  w.bytes_.assign(WpgFileHeader, WpgFileHeader + FirstRecord);
  return w;
}

WpgWriter& WpgWriter::Record(uint8_t type, const Bytes& data) {
  return Record(type, data, static_cast<uint32_t>(data.size()), 0);
}

// The data is appended whole whatever statedLength says, so a reader that follows the header can
// land inside the data or beyond it.
WpgWriter& WpgWriter::Record(uint8_t type, const Bytes& data, uint32_t statedLength, int form) {
  Bytes head = RecordHeader(type, statedLength, form);
  bytes_.insert(bytes_.end(), head.begin(), head.end());
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return *this;
}

WpgWriter& WpgWriter::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

WpgWriter& WpgWriter::End() {
  return Record(TypeByte(RecordKind::End), {});
}

bool WpgWriter::Save(const std::string& hostPath) const {
  FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
  // The close comes first in the expression so that it runs even after a short write; buffered
  // bytes may fail only then.
  return std::fclose(f) == 0 && ok;
}
