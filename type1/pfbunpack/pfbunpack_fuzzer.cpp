// Any bytes as a PFB font for pfbunpack. The output can never be larger than
// a fixed multiple of the input: nothing is invented for a cut segment.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pfbunpack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  copy.push_back(0);
  FILE* in = fmemopen(copy.data(), size, "rb");
  char* out_data = nullptr;
  size_t out_size = 0;
  FILE* out = open_memstream(&out_data, &out_size);
  static FILE* sink = std::fopen("/dev/null", "wb");
  pfbunpack::RunPfbunpack(in, out, sink);
  std::fclose(in);
  std::fclose(out);
  // Two digits and at most one line break per byte, one line feed per segment.
  if (out_size > 3 * size + 1) std::abort();
  std::free(out_data);
  return 0;
}
