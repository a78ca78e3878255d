// Any bytes as a PFB font for pfbunpack. The output can never be larger than
// a fixed multiple of the input: nothing is invented for a cut segment.
#include <cstdint>
#include <cstdlib>

#include "pfbunpack.h"
#include "../fuzz/memory_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto run = type1_fuzz::RunOnBytes(data, size, pfbunpack::RunPfbunpack);
  // Two digits and at most one line break per byte, one line feed per segment.
  if (run.output.size() > 3 * size + 1) std::abort();
  return 0;
}
