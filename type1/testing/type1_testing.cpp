/*
 * Helpers for the tool tests. RunOnBytes runs a conversion over in-memory streams. PfbSegment and
 * PfbEnd build PFB files, and EexecEncrypt and CharstringEncrypt produce encrypted parts with zero
 * leading bytes. WalkPfb parses segments and backs PfbRuns and PfbSegmentsWithin, which both
 * report failure for bytes that are not well-formed PFB.
 */
#include "type1_testing.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "type1/cipher.h"

namespace type1_testing {

// The input is copied because fmemopen takes a writable buffer. The size passed is input.size(),
// so the added zero is never read. The out and err buffers are read only after fclose, when
// open_memstream has stored the final data and size.
ToolResult RunOnBytes(RunFunction run, const std::string& input) {
  std::string copy = input;
  copy.push_back('\0');  // fmemopen needs a buffer even for an empty input
  FILE* in = fmemopen(copy.data(), input.size(), "rb");
  char* out_data = nullptr;
  size_t out_size = 0;
  char* err_data = nullptr;
  size_t err_size = 0;
  FILE* out = open_memstream(&out_data, &out_size);
  FILE* err = open_memstream(&err_data, &err_size);
  if (in == nullptr || out == nullptr || err == nullptr) throw std::runtime_error("cannot open memory streams");
  ToolResult result;
  result.status = run(in, out, err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  result.out.assign(out_data, out_size);
  result.err.assign(err_data, err_size);
  std::free(out_data);
  std::free(err_data);
  return result;
}

// Example: type 2 with three data bytes gives 80 02 03 00 00 00 followed by the data.
std::string PfbSegment(uint8_t type, const std::string& data) {
  std::string segment;
  segment.push_back(static_cast<char>(0x80));
  segment.push_back(static_cast<char>(type));
  const uint32_t length = static_cast<uint32_t>(data.size());
  for (int shift = 0; shift < 32; shift += 8) segment.push_back(static_cast<char>((length >> shift) & 0xFF));
  return segment + data;
}

std::string PfbEnd() { return std::string("\x80\x03", 2); }

std::string EexecEncrypt(const std::string& plain) {
  type1::Type1Cipher cipher;
  type1::SetKey(cipher, type1::kEexecKey);
  std::string out;
  // The four zero bytes are encrypted first, so the cipher state they leave carries into the
  // encryption of plain.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(type1::EncryptByte(cipher, 0)));
  for (char c : plain) out.push_back(static_cast<char>(type1::EncryptByte(cipher, static_cast<uint8_t>(c))));
  return out;
}

std::string CharstringEncrypt(const std::string& code, int lenIV) {
  type1::Type1Cipher cipher;
  type1::SetKey(cipher, type1::kCharstringKey);
  std::string out;
  // A lenIV of 0 or less adds no leading bytes and encrypts code from the initial key state.
  for (int i = 0; i < lenIV; ++i) out.push_back(static_cast<char>(type1::EncryptByte(cipher, 0)));
  for (char c : code) out.push_back(static_cast<char>(type1::EncryptByte(cipher, static_cast<uint8_t>(c))));
  return out;
}

std::string HexOf(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a failure to open and a failure to write both throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

namespace {

// Walks the segments; calls visit(type, data) for each data segment.
template <typename Visit>
bool WalkPfb(const std::string& pfb, Visit visit) {
  size_t at = 0;
  for (;;) {
    // Every segment must start with 0x80 and have at least two bytes; running out before a type 3
    // marker counts as malformed.
    if (at + 2 > pfb.size() || static_cast<uint8_t>(pfb[at]) != 0x80) return false;
    const uint8_t type = static_cast<uint8_t>(pfb[at + 1]);
    // The end marker must be the last two bytes; any data after it fails the walk.
    if (type == 3) return at + 2 == pfb.size();
    if ((type != 1 && type != 2) || at + 6 > pfb.size()) return false;
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= uint32_t{static_cast<uint8_t>(pfb[at + 2 + i])} << (8 * i);
    // The length is compared against the remaining bytes by subtraction, so a huge length cannot
    // overflow the sum at + 6 + length.
    if (pfb.size() - (at + 6) < length) return false;
    // visit may already have run for earlier segments when a later one fails; both callers discard
    // their result in that case.
    visit(type, pfb.substr(at + 6, length));
    at += 6 + length;
  }
}

}  // namespace

std::string PfbRuns(const std::string& pfb) {
  std::string runs;
  int last_type = 0;
  const bool ok = WalkPfb(pfb, [&](uint8_t type, std::string data) {
    // Carriage returns in text become line feeds, so text whose lines end in CR or LF compares
    // equal.
    if (type == 1)
      for (char& c : data)
        if (c == '\r') c = '\n';
    // Consecutive segments of the same type join into one run, so different splits of the same
    // data compare equal. Example: types 1, 2, 2, 1 give "T:..", "B:" with the hex of both binary
    // segments, then "T:..".
    if (type != last_type) runs += std::string(runs.empty() ? "" : "\n") + (type == 1 ? "T:" : "B:");
    runs += type == 1 ? data : HexOf(data);
    last_type = type;
  });
  return ok ? runs : std::string();
}

bool PfbSegmentsWithin(const std::string& pfb, int32_t block_length) {
  bool within = true;
  const bool ok = WalkPfb(pfb, [&](uint8_t, const std::string& data) {
    // Any segment longer than block_length clears the flag, but the walk still runs to the end so
    // malformed bytes are reported too.
    if (data.size() > static_cast<size_t>(block_length)) within = false;
  });
  return ok && within;
}

}  // namespace type1_testing
