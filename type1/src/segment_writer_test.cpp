/*
 * Drives the PFB segment writer into an in-memory stream, then parses the bytes back into a list
 * of segment headers. The tests check where segments split, how lengths are encoded, and that
 * finishing with no data writes only the end marker. WriteParts writes text, then binary, then
 * text again, flushing at each switch of type.
 */
#include "type1/segment_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Segment headers of a PFB as "type:length" entries, then "end".
std::vector<std::string> Headers(const std::string& pfb) {
  std::vector<std::string> headers;
  size_t at = 0;
  // Each pass reads one header: 0x80 and the type, then for data segments a four-byte
  // little-endian length, after which the data is skipped; type 3 is recorded as "end" with no
  // length.
  while (at + 2 <= pfb.size()) {
    EXPECT_EQ(static_cast<uint8_t>(pfb[at]), 0x80) << "at " << at;
    const int type = static_cast<uint8_t>(pfb[at + 1]);
    if (type == 3) {
      headers.push_back("end");
      at += 2;
      continue;
    }
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= uint32_t{static_cast<uint8_t>(pfb[at + 2 + i])} << (8 * i);
    headers.push_back(std::to_string(type) + ":" + std::to_string(length));
    at += 6 + length;
  }
  // The headers must account for every byte, so trailing or truncated output fails the test.
  EXPECT_EQ(at, pfb.size());
  return headers;
}

struct MemoryOutput {
  char* data = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&data, &size);
  std::string Close() {
    std::fclose(out);
    std::string bytes(data, size);
    std::free(data);
    return bytes;
  }
};

// Text, then binary, then text, with the writer's flushes at each switch.
std::string WriteParts(int32_t block_length, size_t text_size, size_t binary_size) {
  MemoryOutput memory;
  auto writer = std::make_unique<type1::PfbSegmentWriter>();
  type1::PfbStart(*writer, memory.out, block_length);
  for (size_t i = 0; i < text_size; ++i) type1::PfbPutByte(*writer, 't');
  type1::PfbFlush(*writer);
  type1::PfbSetType(*writer, type1::kPfbBinary);
  for (size_t i = 0; i < binary_size; ++i) type1::PfbPutByte(*writer, static_cast<uint8_t>(i));
  type1::PfbFlush(*writer);
  type1::PfbSetType(*writer, type1::kPfbText);
  // The closing 'z' must open a fresh one-byte text segment, which shows a flush leaves the writer
  // ready to start a segment of the newly set type.
  type1::PfbPutByte(*writer, 'z');
  type1::PfbFinish(*writer);
  return memory.Close();
}

TEST(Type1PfbSegmentWriter, SplitsEachPartAtTheBlockLength) {
  struct Case {
    int32_t block_length;
    size_t text_size;
    size_t binary_size;
    std::vector<std::string> headers;
  };
  // Example: block length 250 with 600 binary bytes gives segments of 250, 250 and 100. A
  // requested length of 10 acts as 250, and 1000000 acts as 131066.
  const Case cases[] = {
      {250, 10, 600, {"1:10", "2:250", "2:250", "2:100", "1:1", "end"}},
      // The text exactly fills a segment: the flush at the switch adds nothing.
      {250, 250, 1, {"1:250", "2:1", "1:1", "end"}},
      {250, 0, 250, {"2:250", "1:1", "end"}},
      {131066, 5, 131067, {"1:5", "2:131066", "2:1", "1:1", "end"}},
      // Lengths beyond the buffer are kept to it.
      {1000000, 0, 131067, {"2:131066", "2:1", "1:1", "end"}},
      {10, 0, 251, {"2:250", "2:1", "1:1", "end"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Headers(WriteParts(c.block_length, c.text_size, c.binary_size)), c.headers);
}

TEST(Type1PfbSegmentWriter, WritesLittleEndianLengthsAndTheDataInOrder) {
  MemoryOutput memory;
  auto writer = std::make_unique<type1::PfbSegmentWriter>();
  type1::PfbStart(*writer, memory.out, 300);
  for (char c : std::string("ab")) type1::PfbPutByte(*writer, static_cast<uint8_t>(c));
  type1::PfbFinish(*writer);
  // "ab" gives 0x80 0x01, the length 2 as 02 00 00 00, the data, then 0x80 0x03; the size is
  // passed explicitly because the literal contains zero bytes.
  EXPECT_EQ(memory.Close(), std::string("\x80\x01\x02\x00\x00\x00" "ab\x80\x03", 10));
}

TEST(Type1PfbSegmentWriter, FinishWithNothingWrittenIsTheEndSegmentOnly) {
  MemoryOutput memory;
  auto writer = std::make_unique<type1::PfbSegmentWriter>();
  type1::PfbStart(*writer, memory.out, 250);
  // Flushing with no open segment writes nothing, so only the end marker reaches the output.
  type1::PfbFlush(*writer);
  type1::PfbFinish(*writer);
  EXPECT_EQ(memory.Close(), std::string("\x80\x03", 2));
}

}  // namespace
