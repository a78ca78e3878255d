// Any bytes as a PFA or PFB font for fontdump.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fontdump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FILE* sink = std::fopen("/dev/null", "wb");
  std::vector<uint8_t> copy(data, data + size);
  copy.push_back(0);
  FILE* in = fmemopen(copy.data(), size, "rb");
  if (in == nullptr) return 0;
  fontdump::RunFontdump(in, sink, sink);
  std::fclose(in);
  return 0;
}
