// Any bytes as readable text for fontbuild. The first byte picks the output:
// its low bit PFB or PFA, the rest a block length from the shortest on.
// PFB output must always be well-formed segments within the block length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fontbuild.h"
#include "../fuzz/pfb_check.h"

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
  const auto* pfb = reinterpret_cast<const uint8_t*>(out_data);
  if (status == 0 && fontbuild::Settings.pfb_output &&
      !type1_fuzz::SegmentsWithin(pfb, out_size, fontbuild::Settings.block_length))
    std::abort();
  std::free(out_data);
  return 0;
}
