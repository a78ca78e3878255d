// Any bytes as a PFA or PFB font for fontdump.
#include <cstdint>

#include "fontdump.h"
#include "../fuzz/memory_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  type1_fuzz::RunOnBytes(data, size, fontdump::RunFontdump);
  return 0;
}
