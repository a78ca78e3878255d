// Helpers for the Type 1 tools' tests: running a conversion over bytes in
// memory, and building PFB files and encrypted font parts byte by byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "type1/tool.h"

namespace type1_testing {

using type1::RunFunction;

struct ToolResult {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs a tool's conversion with in read from input and out and err captured.
ToolResult RunOnBytes(RunFunction run, const std::string& input);

// One PFB segment: 0x80, type, little-endian length, data.
std::string PfbSegment(uint8_t type, const std::string& data);
// The end-of-file segment 0x80 0x03.
std::string PfbEnd();

// eexec-encrypts four zero leading bytes and then plain.
std::string EexecEncrypt(const std::string& plain);
// charstring-encrypts lenIV zero leading bytes and then code.
std::string CharstringEncrypt(const std::string& code, int lenIV = 4);

// Upper-case hex digits of bytes, no line breaks.
std::string HexOf(const std::string& bytes);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// The concatenated data of each run of same-typed PFB segments, text runs
// with carriage returns read as line feeds: "T:" or "B:" then the data,
// one entry per run. Empty when the bytes are no well-formed PFB.
std::string PfbRuns(const std::string& pfb);

// Whether the bytes are well-formed PFB segments ending in 0x80 0x03 whose
// data lengths are all at most block_length.
bool PfbSegmentsWithin(const std::string& pfb, int32_t block_length);

}  // namespace type1_testing
