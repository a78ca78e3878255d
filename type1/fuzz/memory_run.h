// Runs one Type 1 tool over bytes held in memory, as its program runs over
// files: the input stream reads the bytes, the output is collected, and the
// messages go to /dev/null. Shared by the tools' fuzz targets.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace type1_fuzz {

struct MemoryRun {
  int status = 0;
  std::string output;
};

// run(in, out, err) is the tool's Run function.
template <typename Tool>
MemoryRun RunOnBytes(const uint8_t* data, size_t size, Tool run) {
  static FILE* sink = std::fopen("/dev/null", "wb");
  MemoryRun result;
  std::vector<uint8_t> copy(data, data + size);
  copy.push_back(0);  // fmemopen wants a buffer even for no bytes
  FILE* in = fmemopen(copy.data(), size, "rb");
  if (in == nullptr) return result;
  char* out_data = nullptr;
  size_t out_size = 0;
  FILE* out = open_memstream(&out_data, &out_size);
  if (out == nullptr) {
    std::fclose(in);
    return result;
  }
  result.status = run(in, out, sink);
  std::fclose(in);
  std::fclose(out);
  result.output.assign(out_data, out_size);
  std::free(out_data);
  return result;
}

}  // namespace type1_fuzz
