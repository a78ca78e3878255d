// Any bytes as readable text for fontbuild. The first byte picks the output:
// its low bit PFB or PFA, the rest a block length from the shortest on.
// PFB output must always be well-formed segments within the block length.
#include <cstdint>
#include <cstdlib>

#include "fontbuild.h"
#include "../fuzz/memory_run.h"
#include "../fuzz/pfb_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fontbuild::Settings.pfb_output = (data[0] & 1) != 0;
  fontbuild::Settings.block_length = type1::kMinBlockLength + (data[0] >> 1) * 7;
  const auto run = type1_fuzz::RunOnBytes(data + 1, size - 1, fontbuild::RunFontbuild);
  const auto* pfb = reinterpret_cast<const uint8_t*>(run.output.data());
  if (run.status == 0 && fontbuild::Settings.pfb_output &&
      !type1_fuzz::SegmentsWithin(pfb, run.output.size(), fontbuild::Settings.block_length))
    std::abort();
  return 0;
}
