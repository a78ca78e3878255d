// Arbitrary bytes as an AFM file through the line recoder: it must neither
// crash nor hang, and it never adds more than the line ends that keep held
// lines apart, one for each line cut at 255 bytes and one for the last line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "memory_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string output = fontrecode::RecodeBytes(input);
  if (output.size() > input.size() + 2 * (input.size() / 255 + 1)) std::abort();
  return 0;
}
