// Glyph outlines straight from a font's 'glyf' table, scaled to a pixel size
// and unhinted, for the scan converter's benchmark and picture checks: they
// then depend on the font file alone, not on the engine's loader or hinting.
// Reads go through one bounds-checked accessor (out of range reads give 0);
// a glyph the reader cannot make sense of is left out.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <glyphcore/glyphcore.h>

namespace glyphcore::raster::testing {

// One glyph's outline: points in 26.6, flags whose bit 0 marks an on-curve point, and ends holding
// the index of each contour's last point, as Load builds them.
struct GlyfOutline {
  uint16_t index = 0;  // glyph index in the font
  std::vector<TT_Vector> points;
  std::vector<uint8_t> flags;
  std::vector<uint16_t> ends;

  // The returned TT_Outline points into this object's vectors, so it is usable only while this
  // GlyfOutline lives and its vectors are not resized.
  TT_Outline Outline() {
    TT_Outline o{};
    o.n_contours = static_cast<int16_t>(ends.size());
    o.n_points = static_cast<uint16_t>(points.size());
    o.points = points.data();
    o.flags = flags.data();
    o.contours = ends.data();
    return o;
  }
};

class GlyfFont {
 public:
  // The whole file is read into data_; an unreadable path leaves it empty, which makes ok() false.
  explicit GlyfFont(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Table returns 0 for a missing table, so all four tags must be found, and the file must be
  // longer than the 12-byte directory header.
  bool ok() const { return data_.size() > 12 && Table("glyf") && Table("loca") && Table("head") && Table("maxp"); }

  // Every glyph with at least one contour at `ppem` pixels per em, points
  // rounded to 26.6; composites are assembled from their components when
  // `composites` is set and left out otherwise.
  std::vector<GlyfOutline> Glyphs(double ppem, bool composites) const {
    std::vector<GlyfOutline> out;
    if (!ok()) return out;
    // Font units to 26.6: unitsPerEm is read at head+18; at 16 ppem and 2048 units per em, scale
    // is 16 * 64 / 2048 = 0.5.
    const double scale = ppem * 64.0 / U16(Table("head") + 18);
    // The glyph count is read at maxp+4.
    const int count = static_cast<int>(U16(Table("maxp") + 4));
    for (int i = 0; i < count; ++i) {
      std::vector<Pt> pts;
      std::vector<uint16_t> ends;
      // A glyph that fails to load is skipped, as is one with no contours (an empty loca range).
      if (!Load(static_cast<uint32_t>(i), composites, 0, pts, ends) || ends.empty()) continue;
      GlyfOutline g;
      g.index = static_cast<uint16_t>(i);
      for (const Pt& p : pts) {
        g.points.push_back({static_cast<TT_Pos>(std::lround(p.x * scale)), static_cast<TT_Pos>(std::lround(p.y * scale))});
        g.flags.push_back(p.on ? 1 : 0);
      }
      g.ends = ends;
      out.push_back(std::move(g));
    }
    return out;
  }

 private:
  struct Pt {
    double x, y;
    bool on;
  };

  // Every read past the data yields 0 instead of faulting; U16 and U32 join bytes big-endian.
  uint32_t U8(size_t o) const { return o < data_.size() ? static_cast<uint8_t>(data_[o]) : 0; }
  uint32_t U16(size_t o) const { return (U8(o) << 8) | U8(o + 1); }
  uint32_t U32(size_t o) const { return (U16(o) << 16) | U16(o + 2); }
  // Walks numTables (at offset 4) 16-byte records after the 12-byte header, matching the 4-byte
  // tag and returning the offset stored at record+8.
  size_t Table(const char* tag) const {
    const uint32_t n = U16(4);
    for (uint32_t i = 0; i < n; ++i) {
      const size_t rec = 12 + 16 * i;
      if (rec + 4 <= data_.size() && data_.compare(rec, 4, tag) == 0) return U32(rec + 8);
    }
    return 0;
  }

  bool Load(uint32_t glyph, bool composites, int depth, std::vector<Pt>& pts, std::vector<uint16_t>& ends) const {
    const size_t loca = Table("loca"), glyf = Table("glyf");
    // indexToLocFormat at head+50: nonzero means 32-bit loca entries; otherwise entries are 16-bit
    // and hold half the byte offset.
    const bool long_loca = U16(Table("head") + 50) != 0;
    if (glyph >= U16(Table("maxp") + 4)) return false;
    // A glyph's bytes run from its loca entry to the next one; a short entry of 0x0040 gives byte
    // 128.
    const size_t start = long_loca ? U32(loca + 4 * glyph) : 2u * U16(loca + 2 * glyph);
    const size_t end = long_loca ? U32(loca + 4 * glyph + 4) : 2u * U16(loca + 2 * glyph + 2);
    if (end <= start) return true;  // no outline
    const int16_t contours = static_cast<int16_t>(U16(glyf + start));
    if (contours >= 0) return Simple(glyf + start, glyf + end, contours, pts, ends);
    // A negative contour count marks a composite; its component records follow the 10-byte header.
    // Nesting deeper than 8 levels fails, and with composites off the glyph is skipped.
    return composites && depth < 8 && Composite(glyf + start + 10, depth, pts, ends);
  }

  bool Simple(size_t p, size_t end, int contours, std::vector<Pt>& pts, std::vector<uint16_t>& ends) const {
    // Skips the contour count and the bounding box.
    p += 10;
    const size_t base = pts.size();
    std::vector<uint16_t> own;
    for (int c = 0; c < contours; ++c) own.push_back(static_cast<uint16_t>(U16(p + 2 * static_cast<size_t>(c))));
    p += 2 * static_cast<size_t>(contours);
    if (own.empty()) return true;
    // The point count is the last contour's end index plus one.
    const size_t n = own.back() + 1u;
    // Skips the instruction length and the instructions.
    p += 2 + U16(p);  // instructions
    std::vector<uint8_t> flags;
    while (flags.size() < n && p < end) {
      const uint8_t f = static_cast<uint8_t>(U8(p++));
      flags.push_back(f);
      // Flag bit 8: the next byte repeats this flag that many more times, capped at n.
      if (f & 8) {
        for (uint32_t r = U8(p++); r > 0 && flags.size() < n; --r) flags.push_back(f);
      }
    }
    if (flags.size() < n) return false;
    std::vector<int32_t> xs(n), ys(n);
    // All x values come first, then all y. With the short bit, one byte is the size and the same
    // bit gives its sign (set is positive); without it, the same bit repeats the previous value,
    // else a signed 16-bit delta follows. Values accumulate.
    for (int axis = 0; axis < 2; ++axis) {
      const uint8_t short_bit = axis == 0 ? 2 : 4, same_bit = axis == 0 ? 16 : 32;
      std::vector<int32_t>& vs = axis == 0 ? xs : ys;
      int32_t v = 0;
      for (size_t i = 0; i < n; ++i) {
        if (flags[i] & short_bit) {
          const int32_t d = static_cast<int32_t>(U8(p++));
          v += (flags[i] & same_bit) ? d : -d;
        } else if (!(flags[i] & same_bit)) {
          v += static_cast<int16_t>(U16(p));
          p += 2;
        }
        vs[i] = v;
      }
    }
    for (size_t i = 0; i < n; ++i) pts.push_back({double(xs[i]), double(ys[i]), (flags[i] & 1) != 0});
    for (uint16_t e : own) {
      // Ends are shifted by the points already present, so a component's contours index the
      // combined list; an index past 0xFFFF fails.
      if (e >= n || base + e > 0xFFFF) return false;
      ends.push_back(static_cast<uint16_t>(base + e));
    }
    return true;
  }

  bool Composite(size_t p, int depth, std::vector<Pt>& pts, std::vector<uint16_t>& ends) const {
    for (;;) {
      const uint32_t flags = U16(p), glyph = U16(p + 2);
      p += 4;
      double a1, a2;
      // Flag 1 means 16-bit arguments, otherwise bytes; flag 2 means the arguments are signed
      // offsets, otherwise unsigned point numbers.
      if (flags & 1) {
        a1 = static_cast<int16_t>(U16(p));
        a2 = static_cast<int16_t>(U16(p + 2));
        p += 4;
      } else if (flags & 2) {
        a1 = static_cast<int8_t>(U8(p));
        a2 = static_cast<int8_t>(U8(p + 1));
        p += 2;
      } else {
        a1 = U8(p);
        a2 = U8(p + 1);
        p += 2;
      }
      // F2Dot14: 0x4000 gives 1.0 and 0xC000 gives -1.0.
      auto f2dot14 = [&](size_t o) { return static_cast<int16_t>(U16(o)) / 16384.0; };
      double xx = 1, xy = 0, yx = 0, yy = 1;
      // Flag 8 gives one scale, 0x40 separate x and y scales, 0x80 a full 2x2 matrix.
      if (flags & 8) {
        xx = yy = f2dot14(p);
        p += 2;
      } else if (flags & 0x40) {
        xx = f2dot14(p);
        yy = f2dot14(p + 2);
        p += 4;
      } else if (flags & 0x80) {
        xx = f2dot14(p);
        yx = f2dot14(p + 2);
        xy = f2dot14(p + 4);
        yy = f2dot14(p + 6);
        p += 8;
      }
      std::vector<Pt> child;
      std::vector<uint16_t> child_ends;
      // A component's failure fails the whole glyph; nested composites are always assembled.
      if (!Load(glyph, true, depth + 1, child, child_ends)) return false;
      // The matrix is applied before the offset, so the offset is never scaled.
      for (Pt& c : child) c = {xx * c.x + xy * c.y, yx * c.x + yy * c.y, c.on};
      double dx = a1, dy = a2;
      // Point matching shifts the component so its point `own` lands on point `parent` among the
      // points placed so far.
      if (!(flags & 2)) {  // a parent point and a child point that must meet
        const size_t parent = static_cast<size_t>(a1), own = static_cast<size_t>(a2);
        if (parent >= pts.size() || own >= child.size()) return false;
        dx = pts[parent].x - child[own].x;
        dy = pts[parent].y - child[own].y;
      }
      const size_t base = pts.size();
      for (const Pt& c : child) pts.push_back({c.x + dx, c.y + dy, c.on});
      for (uint16_t e : child_ends) {
        if (base + e > 0xFFFF) return false;
        ends.push_back(static_cast<uint16_t>(base + e));
      }
      // Flag 0x20 means another component record follows.
      if (!(flags & 0x20)) return true;
    }
  }

  std::string data_;
};

}  // namespace glyphcore::raster::testing
