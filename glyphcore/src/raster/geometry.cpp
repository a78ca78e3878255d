// Outline -> line segments: contour decoding, curve flattening, clipping.
#include "raster/geometry.h"

#include <algorithm>
#include <cmath>

namespace glyphcore::raster {
namespace {

__extension__ typedef __int128 Int128;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}

int64_t RoundDiv(int64_t a, int64_t b) { return FloorDiv(2 * a + b, 2 * b); }  // b > 0

Int128 FloorDiv128(Int128 a, Int128 b) {  // b > 0
  Int128 q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}

Point64 Mid(Point64 a, Point64 b) { return {FloorDiv(a.x + b.x, 2), FloorDiv(a.y + b.y, 2)}; }

template <typename Sink>
class Flattener {
 public:
  Flattener(const PixelBox& keep, int32_t tolerance, size_t limit, Sink& out)
      : x0_(keep.x0 * kSub), y0_(keep.y0 * kSub), x1_(keep.x1 * kSub), y1_(keep.y1 * kSub),
        tolerance_(tolerance), limit_(limit), out_(out) {}

  bool ok() const { return ok_; }

  void LineTo(Point64 a, Point64 b) {
    if (a.x == b.x && a.y == b.y) return;
    if (++count_ > limit_) {
      ok_ = false;
      return;
    }
    out_.LineTo(a, b);
  }

  void Quad(Point64 p0, Point64 p1, Point64 p2, int depth) {
    if (!ok_) return;
    // Wholly beyond one side of the box: the chord winds the same way.
    if ((p0.x <= x0_ && p1.x <= x0_ && p2.x <= x0_) || (p0.x >= x1_ && p1.x >= x1_ && p2.x >= x1_) ||
        (p0.y <= y0_ && p1.y <= y0_ && p2.y <= y0_) || (p0.y >= y1_ && p1.y >= y1_ && p2.y >= y1_)) {
      LineTo(p0, p2);
      return;
    }
    // A quadratic strays from its chord by |p0 - 2 p1 + p2| / 4, and from n
    // equal pieces by a quarter of that over n squared.
    const int64_t ddx = std::abs(p0.x - 2 * p1.x + p2.x);
    const int64_t ddy = std::abs(p0.y - 2 * p1.y + p2.y);
    const double dd = static_cast<double>(std::max(ddx, ddy) + std::min(ddx, ddy) / 2);
    double pieces = std::ceil(std::sqrt(dd / (4.0 * tolerance_)));
    if (pieces > 16 && depth < 40) {
      // Halve: each half needs half the pieces, and halves that leave the
      // box collapse to chords.
      const Point64 q1 = Mid(p0, p1);
      const Point64 q2 = Mid(p1, p2);
      const Point64 m = {RoundDiv(p0.x + 2 * p1.x + p2.x, 4), RoundDiv(p0.y + 2 * p1.y + p2.y, 4)};
      Quad(p0, q1, m, depth + 1);
      Quad(m, q2, p2, depth + 1);
      return;
    }
    const int64_t n = static_cast<int64_t>(std::clamp(pieces, 1.0, 64.0));
    const int64_t nn = n * n;
    Point64 prev = p0;
    for (int64_t i = 1; i < n; ++i) {
      const int64_t a = (n - i) * (n - i);
      const int64_t b = 2 * i * (n - i);
      const int64_t c = i * i;
      const Point64 p = {RoundDiv(a * p0.x + b * p1.x + c * p2.x, nn),
                         RoundDiv(a * p0.y + b * p1.y + c * p2.y, nn)};
      LineTo(prev, p);
      prev = p;
    }
    LineTo(prev, p2);
  }

 private:
  int64_t x0_, y0_, x1_, y1_;
  int32_t tolerance_;
  size_t limit_;
  size_t count_ = 0;
  Sink& out_;
  bool ok_ = true;
};

Point64 Shifted(const TT_Vector& v, int64_t dx, int64_t dy) {
  return {(static_cast<int64_t>(v.x) + dx) * (kSub / 64), (static_cast<int64_t>(v.y) + dy) * (kSub / 64)};
}

class Clipper {
 public:
  Clipper(const PixelBox& box, int64_t reach, std::vector<Line>& out, ContourEnds& ends)
      : x0_((box.x0 - reach) * kSub), y0_((box.y0 - reach) * kSub), x1_((box.x1 + reach) * kSub),
        y1_((box.y1 + reach) * kSub), origin_x_(box.x0 * kSub), origin_y_(box.y0 * kSub), out_(out),
        ends_(ends) {}

  void LineTo(Point64 a, Point64 b) { Clip(a, b); }
  void EndContour() { ends_.push_back(static_cast<uint32_t>(out_.size())); }

  // Whether the box lo..hi lies within the widened box: then so does every
  // segment of an outline with that control box, and none needs cutting.
  bool Holds(const Point64& lo, const Point64& hi) const {
    return lo.x >= x0_ && hi.x <= x1_ && lo.y >= y0_ && hi.y <= y1_;
  }

  void Clip(Point64 a, Point64 b) { Clip(a.x, a.y, b.x, b.y); }

  // Ends as four scalars: a pair of two-word structs passed by value gets
  // stored in halves and read back whole, which stalls every call.
  void Clip(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    const bool a_in = ax >= x0_ && ax <= x1_ && ay >= y0_ && ay <= y1_;
    const bool b_in = bx >= x0_ && bx <= x1_ && by >= y0_ && by <= y1_;
    if (a_in && b_in) {
      Emit(ax, ay, bx, by);
      return;
    }
    // Both on the outer side of one box edge: the projection of the segment
    // is the segment between the projected ends.
    if ((ax <= x0_ && bx <= x0_) || (ax >= x1_ && bx >= x1_) || (ay <= y0_ && by <= y0_) ||
        (ay >= y1_ && by >= y1_)) {
      Emit(std::clamp(ax, x0_, x1_), std::clamp(ay, y0_, y1_), std::clamp(bx, x0_, x1_), std::clamp(by, y0_, y1_));
      return;
    }
    // Otherwise one end lies strictly outside an edge that the segment
    // crosses: cut there. Each cut leaves a piece with an end on that edge,
    // so the recursion ends after at most four cuts.
    const Point64 a{ax, ay}, b{bx, by};
    if ((ax < x0_) != (bx < x0_) && ax != x0_ && bx != x0_) {
      Split(a, b, AtX(a, b, x0_));
    } else if ((ax > x1_) != (bx > x1_) && ax != x1_ && bx != x1_) {
      Split(a, b, AtX(a, b, x1_));
    } else if ((ay < y0_) != (by < y0_) && ay != y0_ && by != y0_) {
      Split(a, b, AtY(a, b, y0_));
    } else {
      Split(a, b, AtY(a, b, y1_));
    }
  }

  // Takes a segment known to lie within the widened box as it is.
  void Emit(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    if (ax == bx && ay == by) return;
    // What was projected along the top edge is level there: it crosses no
    // row and covers no area, and the column scan lines meet it only above
    // the box's last row. (The other edges close the spans of what lies
    // beyond them.)
    if (ay == y1_ && by == y1_) return;
    out_.push_back({static_cast<int32_t>(ax - origin_x_), static_cast<int32_t>(ay - origin_y_),
                    static_cast<int32_t>(bx - origin_x_), static_cast<int32_t>(by - origin_y_)});
  }

 private:
  void Split(const Point64& a, const Point64& b, const Point64& q) {
    Clip(a.x, a.y, q.x, q.y);
    Clip(q.x, q.y, b.x, b.y);
  }

  static Point64 AtX(Point64 a, Point64 b, int64_t x) {
    if (a.x > b.x) std::swap(a, b);
    const Int128 num = static_cast<Int128>(x - a.x) * (b.y - a.y);
    const Int128 den = b.x - a.x;
    return {x, a.y + static_cast<int64_t>(FloorDiv128(2 * num + den, 2 * den))};
  }

  static Point64 AtY(Point64 a, Point64 b, int64_t y) {
    if (a.y > b.y) std::swap(a, b);
    const Int128 num = static_cast<Int128>(y - a.y) * (b.x - a.x);
    const Int128 den = b.y - a.y;
    return {a.x + static_cast<int64_t>(FloorDiv128(2 * num + den, 2 * den)), y};
  }

 private:
  int64_t x0_, y0_, x1_, y1_;
  int64_t origin_x_, origin_y_;
  std::vector<Line>& out_;
  ContourEnds& ends_;
};

// A clipper's sink for an outline wholly within its box.
struct Unclipped {
  Clipper& clipper;
  void LineTo(Point64 a, Point64 b) { clipper.Emit(a.x, a.y, b.x, b.y); }
  void EndContour() { clipper.EndContour(); }
};

struct SegmentStore {
  std::vector<Segment64>& out;
  ContourEnds& ends;
  void LineTo(Point64 a, Point64 b) { out.push_back({a, b}); }
  void EndContour() { ends.push_back(static_cast<uint32_t>(out.size())); }
};

template <typename Sink>
bool Flatten(const TT_Outline& outline, int64_t dx, int64_t dy, const PixelBox& keep, int32_t tolerance,
             size_t limit, Sink& sink) {
  Flattener<Sink> f(keep, tolerance, limit, sink);
  int32_t first = 0;
  for (int c = 0; c < outline.n_contours && f.ok(); ++c) {
    const int32_t last = outline.contours[c];
    const int32_t count = last - first + 1;
    if (count <= 0) {
      sink.EndContour();
      continue;
    }
    auto point = [&](int32_t i) { return Shifted(outline.points[i], dx, dy); };
    auto on = [&](int32_t i) { return (outline.flags[i] & TT_Flag_On_Curve) != 0; };

    // The contour starts at an on-curve point: its first, else its last, else
    // the midpoint implied between its last and first control points.
    Point64 start;
    int32_t from = first;
    int32_t to = last;
    if (on(first)) {
      start = point(first);
      from = first + 1;
    } else if (on(last)) {
      start = point(last);
      to = last - 1;
    } else {
      start = Mid(point(last), point(first));
    }
    Point64 current = start;
    Point64 control{};
    bool pending = false;
    for (int32_t i = from; i <= to; ++i) {
      const Point64 p = point(i);
      if (on(i)) {
        if (pending) {
          f.Quad(current, control, p, 0);
        } else {
          f.LineTo(current, p);
        }
        current = p;
        pending = false;
      } else {
        if (pending) {
          const Point64 m = Mid(control, p);
          f.Quad(current, control, m, 0);
          current = m;
        }
        control = p;
        pending = true;
      }
    }
    if (pending) {
      f.Quad(current, control, start, 0);
    } else {
      f.LineTo(current, start);
    }
    sink.EndContour();
    first = last + 1;
  }
  return f.ok();
}

}  // namespace

TT_Error CheckOutline(const TT_Outline& outline) {
  if (outline.n_contours < 0) return TT_Err_Invalid_Outline;
  if (outline.n_contours == 0) return TT_Err_Ok;
  if (outline.contours == nullptr) return TT_Err_Invalid_Outline;
  if (outline.n_points > 0 && (outline.points == nullptr || outline.flags == nullptr))
    return TT_Err_Invalid_Outline;
  int32_t previous = -1;
  for (int i = 0; i < outline.n_contours; ++i) {
    const int32_t end = outline.contours[i];
    // Every contour has at least one point, and none reaches past the points.
    if (end <= previous || end >= outline.n_points) return TT_Err_Invalid_Outline;
    previous = end;
  }
  return TT_Err_Ok;
}

bool ControlBox(const TT_Outline& outline, int64_t dx, int64_t dy, Point64* lo, Point64* hi) {
  if (outline.n_contours <= 0) return false;
  const int32_t last = outline.contours[outline.n_contours - 1];
  if (last < 0) return false;
  Point64 l = Shifted(outline.points[0], dx, dy);
  Point64 h = l;
  for (int32_t i = 1; i <= last; ++i) {
    const Point64 p = Shifted(outline.points[i], dx, dy);
    l.x = std::min(l.x, p.x);
    l.y = std::min(l.y, p.y);
    h.x = std::max(h.x, p.x);
    h.y = std::max(h.y, p.y);
  }
  *lo = l;
  *hi = h;
  return true;
}

bool FlattenOutline(const TT_Outline& outline, int64_t dx, int64_t dy, const PixelBox& keep,
                    int32_t tolerance, size_t limit, std::vector<Segment64>& out, ContourEnds& ends) {
  out.clear();
  ends.clear();
  SegmentStore store{out, ends};
  return Flatten(outline, dx, dy, keep, tolerance, limit, store);
}

bool FlattenAndClip(const TT_Outline& outline, int64_t dx, int64_t dy, const PixelBox& keep,
                    int32_t tolerance, size_t limit, const PixelBox& box, int64_t reach,
                    const Point64& lo, const Point64& hi, std::vector<Line>& out, ContourEnds& ends) {
  out.clear();
  ends.clear();
  Clipper clipper(box, reach, out, ends);
  if (clipper.Holds(lo, hi)) {
    Unclipped unclipped{clipper};
    return Flatten(outline, dx, dy, keep, tolerance, limit, unclipped);
  }
  return Flatten(outline, dx, dy, keep, tolerance, limit, clipper);
}

void ClipSegments(const std::vector<Segment64>& in, const ContourEnds& ends_in, const PixelBox& box,
                  int64_t reach, std::vector<Line>& out, ContourEnds& ends_out) {
  out.clear();
  ends_out.clear();
  Clipper clipper(box, reach, out, ends_out);
  size_t i = 0;
  for (uint32_t end : ends_in) {
    for (; i < end; ++i) clipper.Clip(in[i].a, in[i].b);
    clipper.EndContour();
  }
}

}  // namespace glyphcore::raster
