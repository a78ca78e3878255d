// Embedded bitmaps: the strikes of a face, and glyph images loaded into an
// image record the caller keeps.
#include <glyphcore/glyphcore.h>

#include <memory>
#include <unordered_map>

#include "api/api.h"

using namespace glyphcore;

namespace {

// The EBLC/EBDT pair is preferred; bloc/bdat are read only when EBLC is absent.
constexpr uint32_t kEblc = MakeTag('E', 'B', 'L', 'C');
constexpr uint32_t kEbdt = MakeTag('E', 'B', 'D', 'T');
constexpr uint32_t kBloc = MakeTag('b', 'l', 'o', 'c');
constexpr uint32_t kBdat = MakeTag('b', 'd', 'a', 't');

// An image record with the buffer behind its bits, which only grows, so
// that loading glyph after glyph allocates nothing once it is large enough.
struct ImageBox {
  TT_SBit_Image image{};
  // Grows but never shrinks, and image.map.bits points into it.
  sbit::Canvas canvas;
};

// The images TT_New_SBit_Image made: a record from anywhere else has no
// buffer behind it and is refused.
std::unordered_map<TT_SBit_Image*, std::unique_ptr<ImageBox>>& Images() {
  // Allocated on first use and never deleted. A key is the address of the record inside its heap
  // box, so it stays valid when the map rehashes.
  static auto* images = new std::unordered_map<TT_SBit_Image*, std::unique_ptr<ImageBox>>;
  return *images;
}

// Returns null for records not made by TT_New_SBit_Image.
ImageBox* BoxOf(TT_SBit_Image* image) {
  auto it = Images().find(image);
  return it == Images().end() ? nullptr : it->second.get();
}

// Parses once per face and caches the result. If EBLC exists but EBDT is missing, the error stands
// and there is no fallback to bloc/bdat. On any failure the table is reset to empty.
TT_Error EnsureSbit(Face* f) {
  if (f->sbit_parsed) return f->sbit_error;
  f->sbit_parsed = true;
  Span eblc, ebdt;
  TT_Error& e = f->sbit_error;
  e = f->Table(kEblc, &eblc);
  if (e == TT_Err_Ok) {
    e = f->Table(kEbdt, &ebdt);
  } else if (e == TT_Err_Table_Missing) {
    e = f->Table(kBloc, &eblc);
    if (e == TT_Err_Ok) e = f->Table(kBdat, &ebdt);
  }
  if (e == TT_Err_Ok) e = f->sbit.Load(eblc, ebdt);
  if (e != TT_Err_Ok) f->sbit = sbit::Table();
  return e;
}

// Whole pixels to 26.6, for example 3 becomes 192.
TT_Pos Pixels(int32_t v) { return v * 64; }

}  // namespace

TT_Error TT_Init_SBit_Extension(TT_Engine engine) {
  return CheckEngine(engine);
}

TT_Error TT_Get_Face_Bitmaps(TT_Face face, TT_EBLC* table) {
  Face* f = FromHandle<Face>(face.z);
  if (f == nullptr) return TT_Err_Invalid_Handle;
  if (table == nullptr) return TT_Err_Invalid_Argument;
  *table = {};
  return Guard([&]() -> TT_Error {
    TT_Error e = EnsureSbit(f);
    if (e == TT_Err_Ok) *table = f->sbit.eblc();
    return e;
  });
}

TT_Error TT_Get_SBit_Strike(TT_Face face, TT_Instance instance, TT_SBit_Strike* strike) {
  Face* f = FromHandle<Face>(face.z);
  Instance* i = FromHandle<Instance>(instance.z);
  if (f == nullptr || i == nullptr) return TT_Err_Invalid_Handle;
  if (i->face != f) return TT_Err_Mismatched_Handles;
  if (strike == nullptr) return TT_Err_Invalid_Argument;
  *strike = {};
  return Guard([&]() -> TT_Error {
    TT_Error e = EnsureSbit(f);
    // A face with no bitmap tables reports that no strike matches. The strike itself is returned
    // even when its own stored error is also returned.
    if (e != TT_Err_Ok) return e == TT_Err_Table_Missing ? TT_Err_No_Strike : e;
    const int32_t s = f->sbit.FindStrike(i->x_ppem, i->y_ppem);
    if (s < 0) return TT_Err_No_Strike;
    *strike = f->sbit.public_strike(static_cast<uint32_t>(s));
    return f->sbit.strike(static_cast<uint32_t>(s)).error;
  });
}

TT_Error TT_New_SBit_Image(TT_SBit_Image** image) {
  if (image == nullptr) return TT_Err_Invalid_Argument;
  *image = nullptr;
  return Guard([&]() -> TT_Error {
    auto box = std::make_unique<ImageBox>();
    // Starting with 64 bytes means the image's bits pointer is non-null before the first load.
    box->canvas.bits.resize(64);
    box->image.map.bits = box->canvas.bits.data();
    TT_SBit_Image* made = &box->image;
    Images().emplace(made, std::move(box));
    *image = made;
    return TT_Err_Ok;
  });
}

TT_Error TT_Done_SBit_Image(TT_SBit_Image* image) {
  // A null image is accepted as nothing to do. A record this code did not make is refused and left
  // alone.
  if (image == nullptr) return TT_Err_Ok;
  return Images().erase(image) == 0 ? TT_Err_Invalid_Argument : TT_Err_Ok;
}

TT_Error TT_Load_Glyph_Bitmap(TT_Face face, TT_Instance instance, TT_UShort glyph_index, TT_SBit_Image* image) {
  Face* f = FromHandle<Face>(face.z);
  Instance* i = FromHandle<Instance>(instance.z);
  if (f == nullptr || i == nullptr) return TT_Err_Invalid_Handle;
  if (i->face != f) return TT_Err_Mismatched_Handles;
  ImageBox* box = image == nullptr ? nullptr : BoxOf(image);
  if (box == nullptr) return TT_Err_Invalid_Argument;
  // A failed load leaves an empty image, never the last glyph's.
  image->map = {0, 0, 0, 0, box->canvas.bits.data(), 0};
  image->bit_depth = 0;
  image->metrics = {};
  if (glyph_index >= f->maxp.num_glyphs) return TT_Err_Invalid_Glyph_Index;
  return Guard([&]() -> TT_Error {
    TT_Error e = EnsureSbit(f);
    if (e != TT_Err_Ok) return e == TT_Err_Table_Missing ? TT_Err_No_Strike : e;
    // The strike is chosen from the instance's current pixels per em on each axis.
    const int32_t s = f->sbit.FindStrike(i->x_ppem, i->y_ppem);
    if (s < 0) return TT_Err_No_Strike;
    sbit::Metrics m;
    sbit::Canvas& c = box->canvas;
    e = sbit::LoadImage(f->sbit, static_cast<uint32_t>(s), glyph_index, &c, &m);
    if (e != TT_Err_Ok) return e;
    // Reported size is rows × pitch, for example 12 rows at pitch 2 give 24 bytes.
    image->map = {c.rows, c.pitch, c.width, 0, c.bits.data(), c.rows * c.pitch};
    image->bit_depth = f->sbit.public_strike(static_cast<uint32_t>(s)).bit_depth;
    TT_Big_Glyph_Metrics& b = image->metrics;
    // The bottom edge is the bearing minus the height. A bearing of 10 and a height of 12 put yMin
    // at −2 pixels, which is −128 in 26.6.
    b.bbox = {Pixels(m.hori_bearing_x), Pixels(m.hori_bearing_y - m.height), Pixels(m.hori_bearing_x + m.width),
              Pixels(m.hori_bearing_y)};
    b.horiBearingX = Pixels(m.hori_bearing_x);
    b.horiBearingY = Pixels(m.hori_bearing_y);
    b.vertBearingX = Pixels(m.vert_bearing_x);
    b.vertBearingY = Pixels(m.vert_bearing_y);
    b.horiAdvance = Pixels(m.hori_advance);
    b.vertAdvance = Pixels(m.vert_advance);
    // Bitmaps have no unscaled advances, so the linear advances copy the pixel ones.
    b.linearHoriAdvance = b.horiAdvance;
    b.linearVertAdvance = b.vertAdvance;
    return TT_Err_Ok;
  });
}
