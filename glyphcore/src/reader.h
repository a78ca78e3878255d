// The one way the engine reads font bytes: a span plus a cursor.
//
// Where the checks happen:
//  - The table directory is checked when a face is opened: every table record
//    the engine uses must lie inside the file.
//  - A table's fixed header and its counts are checked when the table is
//    first used: the arrays the counts announce must fit in the table, or the
//    table counts as damaged.
//  - Variable arrays, reached through offsets and indices that come from the
//    font, are checked when indexed: they are read through a Reader, which
//    fails rather than run past its span.
//
// A read that would pass the end returns 0 and marks the reader failed. The
// failure sticks, so a parser reads a whole record and asks ok() once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphcore {

struct Span {
  const uint8_t* data = nullptr;
  size_t size = 0;

  bool empty() const { return size == 0; }
  // The bytes [offset, offset + length), or an empty span with ok false when
  // they do not all lie inside this one.
  bool Contains(size_t offset, size_t length) const {
    return offset <= size && length <= size - offset;
  }
  Span Sub(size_t offset, size_t length) const {
    if (!Contains(offset, length)) return {};
    return {data + offset, length};
  }
  // From offset to the end (empty when offset is past the end).
  Span From(size_t offset) const {
    if (offset > size) return {};
    return {data + offset, size - offset};
  }
};

class Reader {
 public:
  Reader() = default;
  explicit Reader(Span span) : span_(span) {}
  Reader(Span span, size_t pos) : span_(span), pos_(pos), ok_(pos <= span.size) {
    if (!ok_) pos_ = span.size;
  }

  bool ok() const { return ok_; }
  size_t pos() const { return pos_; }
  size_t size() const { return span_.size; }
  size_t remaining() const { return span_.size - pos_; }
  Span span() const { return span_; }

  // Marks the reader failed when fewer than n bytes remain.
  bool Need(size_t n) {
    if (n <= span_.size - pos_) return true;
    Fail();
    return false;
  }
  void Fail() {
    ok_ = false;
    pos_ = span_.size;
  }
  bool Seek(size_t pos) {
    if (pos > span_.size) {
      Fail();
      return false;
    }
    pos_ = pos;
    return true;
  }
  bool Skip(size_t n) { return Need(n) && (pos_ += n, true); }

  uint8_t U8() {
    if (!Need(1)) return 0;
    return span_.data[pos_++];
  }
  int8_t I8() { return static_cast<int8_t>(U8()); }
  uint16_t U16() {
    if (!Need(2)) return 0;
    const uint8_t* p = span_.data + pos_;
    pos_ += 2;
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() {
    if (!Need(4)) return 0;
    const uint8_t* p = span_.data + pos_;
    pos_ += 4;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int32_t Fixed() { return I32(); }     // 16.16
  int16_t F2Dot14() { return I16(); }   // 2.14
  uint32_t Tag() { return U32(); }
  // The next n bytes as a span (empty, and the reader failed, when short).
  Span Bytes(size_t n) {
    if (!Need(n)) return {};
    Span s{span_.data + pos_, n};
    pos_ += n;
    return s;
  }

  // Random access that leaves the cursor alone; out-of-span reads give 0
  // and mark the reader failed, like the cursor reads.
  uint8_t U8At(size_t offset) {
    if (!span_.Contains(offset, 1)) return Fail(), 0;
    return span_.data[offset];
  }
  uint16_t U16At(size_t offset) {
    if (!span_.Contains(offset, 2)) return Fail(), 0;
    const uint8_t* p = span_.data + offset;
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
  }
  uint32_t U32At(size_t offset) {
    if (!span_.Contains(offset, 4)) return Fail(), 0;
    const uint8_t* p = span_.data + offset;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }

 private:
  Span span_;
  size_t pos_ = 0;
  bool ok_ = true;
};

constexpr uint32_t MakeTag(char a, char b, char c, char d) {
  return (uint32_t{static_cast<uint8_t>(a)} << 24) | (uint32_t{static_cast<uint8_t>(b)} << 16) |
         (uint32_t{static_cast<uint8_t>(c)} << 8) | uint32_t{static_cast<uint8_t>(d)};
}

}  // namespace glyphcore
