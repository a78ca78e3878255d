// Any bytes as a PFA font for pfapack. The first byte picks a block length
// from the shortest on; the output must always be well-formed PFB segments
// within it.
#include <cstdint>
#include <cstdlib>

#include "pfapack.h"
#include "../fuzz/memory_run.h"
#include "../fuzz/pfb_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  pfapack::BlockLength = type1::kMinBlockLength + data[0] * 3;
  const auto run = type1_fuzz::RunOnBytes(data + 1, size - 1, pfapack::RunPfapack);
  const auto* pfb = reinterpret_cast<const uint8_t*>(run.output.data());
  if (run.status == 0 && !type1_fuzz::SegmentsWithin(pfb, run.output.size(), pfapack::BlockLength))
    std::abort();
  return 0;
}
