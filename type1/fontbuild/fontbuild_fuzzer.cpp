// Any bytes as readable text for fontbuild. The first byte picks the output:
// its low bit PFB or PFA, the rest a block length from the shortest on.
// PFB output must always be well-formed segments within the block length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fontbuild.h"

namespace {

bool SegmentsWithin(const uint8_t* pfb, size_t size, int32_t block_length) {
  size_t at = 0;
  for (;;) {
    if (at + 2 > size || pfb[at] != 0x80) return false;
    if (pfb[at + 1] == 3) return at + 2 == size;
    if ((pfb[at + 1] != 1 && pfb[at + 1] != 2) || at + 6 > size) return false;
    const uint32_t length = pfb[at + 2] | (pfb[at + 3] << 8) | (pfb[at + 4] << 16) | (uint32_t{pfb[at + 5]} << 24);
    if (length > static_cast<uint32_t>(block_length) || size - (at + 6) < length) return false;
    at += 6 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fontbuild::Settings.pfb_output = (data[0] & 1) != 0;
  fontbuild::Settings.block_length = type1::kMinBlockLength + (data[0] >> 1) * 7;
  std::vector<uint8_t> copy(data + 1, data + size);
  copy.push_back(0);
  FILE* in = fmemopen(copy.data(), size - 1, "rb");
  char* out_data = nullptr;
  size_t out_size = 0;
  FILE* out = open_memstream(&out_data, &out_size);
  static FILE* sink = std::fopen("/dev/null", "wb");
  const int status = fontbuild::RunFontbuild(in, out, sink);
  std::fclose(in);
  std::fclose(out);
  if (status == 0 && fontbuild::Settings.pfb_output &&
      !SegmentsWithin(reinterpret_cast<const uint8_t*>(out_data), out_size, fontbuild::Settings.block_length))
    std::abort();
  std::free(out_data);
  return 0;
}
