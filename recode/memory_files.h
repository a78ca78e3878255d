// Runs the line recoder over bytes in memory, through real file handles on
// anonymous in-memory files, for the tests, the fuzzer and the benchmark.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "fontrecode.h"

namespace fontrecode {

inline std::string RecodeBytes(const std::string& input) {
  static const int in = memfd_create("recode-in", MFD_CLOEXEC);
  static const int out = memfd_create("recode-out", MFD_CLOEXEC);
  if (ftruncate(in, 0) != 0 || ftruncate(out, 0) != 0) return "<memfd failed>";
  if (pwrite(in, input.data(), input.size(), 0) != static_cast<ssize_t>(input.size())) return "<memfd failed>";
  lseek(in, 0, SEEK_SET);
  lseek(out, 0, SEEK_SET);

  FileHandle source, target;
  source.fd = in;
  target.fd = out;
  if (RecodeLines(source, target) != 0) return "<recode failed>";

  std::string output(static_cast<size_t>(lseek(out, 0, SEEK_END)), '\0');
  if (pread(out, output.data(), output.size(), 0) != static_cast<ssize_t>(output.size())) return "<memfd failed>";
  return output;
}

}  // namespace fontrecode
