// A small WPG writer for building fixtures in code. It can lie on purpose: a stated
// length that differs from the data, any of the three length forms, no End record.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "wpg/records.h"  // WpgFileHeader, RecordKind

using Bytes = std::vector<uint8_t>;

// Little-endian words, and points given as x, y pairs of words.
Bytes Words(std::initializer_list<uint16_t> words);
Bytes Points(std::initializer_list<std::pair<uint16_t, uint16_t>> points);
Bytes Text(const std::string& text);  // the characters, without a terminator
Bytes Cat(std::initializer_list<Bytes> parts);

class WpgWriter {
 public:
  // The 16-byte file header, then a Start record of the given picture size.
  WpgWriter(uint16_t width, uint16_t height);
  // A writer with only the file header (the first record is up to the caller).
  static WpgWriter HeaderOnly();

  // A record whose header states data.size() in the shortest length form.
  WpgWriter& Record(uint8_t type, const Bytes& data);
  // A record whose header states statedLength; form 2, 4 or 6 picks the header size
  // (0: the shortest form that holds statedLength).
  WpgWriter& Record(uint8_t type, const Bytes& data, uint32_t statedLength, int form = 0);
  WpgWriter& Raw(const Bytes& bytes);  // bytes as they are
  WpgWriter& End();                    // an End record (type 16, length 0)

  const Bytes& Data() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }
  bool Save(const std::string& hostPath) const;

 private:
  WpgWriter() = default;
  Bytes bytes_;
};

// The header bytes of a record: type, then statedLength in form 2, 4 or 6 (0: shortest).
Bytes RecordHeader(uint8_t type, uint32_t statedLength, int form = 0);
