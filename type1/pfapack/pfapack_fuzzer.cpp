// Any bytes as a PFA font for pfapack. The first byte picks a block length
// from the shortest on; the output must always be well-formed PFB segments
// within it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pfapack.h"
#include "../fuzz/pfb_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  pfapack::BlockLength = type1::kMinBlockLength + data[0] * 3;
  std::vector<uint8_t> copy(data + 1, data + size);
  copy.push_back(0);
  FILE* in = fmemopen(copy.data(), size - 1, "rb");
  char* out_data = nullptr;
  size_t out_size = 0;
  FILE* out = open_memstream(&out_data, &out_size);
  static FILE* sink = std::fopen("/dev/null", "wb");
  const int status = pfapack::RunPfapack(in, out, sink);
  std::fclose(in);
  std::fclose(out);
  const auto* pfb = reinterpret_cast<const uint8_t*>(out_data);
  if (status == 0 && !type1_fuzz::SegmentsWithin(pfb, out_size, pfapack::BlockLength)) std::abort();
  std::free(out_data);
  return 0;
}
