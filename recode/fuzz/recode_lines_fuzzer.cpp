// Arbitrary bytes as an AFM file through the line recoder: it must neither
// crash nor hang, and it never adds more than the line ends it may give to
// cut-off held lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "memory_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string output = fontrecode::RecodeBytes(input);
  if (output.size() > input.size() + 2 * 256) std::abort();
  return 0;
}
