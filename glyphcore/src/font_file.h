// The bytes of a font file: mapped read-only, or read once into memory where
// mapping is not possible, or borrowed from the caller.
#pragma once

#include <glyphcore/glyphcore.h>

#include <vector>

#include "reader.h"

namespace glyphcore {

class FontFile {
 public:
  FontFile() = default;
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  TT_Error Open(const char* path);
  void Borrow(const void* data, size_t size);
  Span bytes() const { return bytes_; }

 private:
  Span bytes_;
  void* map_ = nullptr;
  size_t map_size_ = 0;
  std::vector<uint8_t> copy_;
};

}  // namespace glyphcore
