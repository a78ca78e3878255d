// Engine speed and memory, measured through the public interface.
//
//   BM_LoadAllGlyphs      every DejaVu Sans glyph at 12 ppem, unhinted
//   BM_OpenAndLoadAll     opening the font and loading all its glyphs, with
//                         the process's peak memory beside the file size
//   BM_RenderGray/Mono    every glyph at 400 points and 96 dpi (533 ppem),
//                         outlines loaded beforehand, each moved by
//                         (160, 112.5) pixels and drawn into one 640 x 450
//                         target, as the rendering timer does
#include <benchmark/benchmark.h>
#include <glyphcore/glyphcore.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace {

const char* FontPath() {
  const char* env = std::getenv("QM_BENCH_FONT");
  return env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

struct Session {
  TT_Engine engine{};
  TT_Face face{};
  TT_Instance instance{};
  TT_Glyph glyph{};
  TT_Face_Properties props{};
  bool ok = false;

  explicit Session(TT_F26Dot6 points, TT_UShort dpi) {
    ok = TT_Init_Quillmark(&engine) == TT_Err_Ok && TT_Open_Face(engine, FontPath(), &face) == TT_Err_Ok &&
         TT_Get_Face_Properties(face, &props) == TT_Err_Ok && TT_New_Instance(face, &instance) == TT_Err_Ok &&
         TT_Set_Instance_Resolutions(instance, dpi, dpi) == TT_Err_Ok &&
         TT_Set_Instance_CharSize(instance, points) == TT_Err_Ok && TT_New_Glyph(face, &glyph) == TT_Err_Ok;
  }
  ~Session() { TT_Done_Quillmark(engine); }
};

void BM_LoadAllGlyphs(benchmark::State& state) {
  Session s(12 * 64, 72);
  if (!s.ok) return state.SkipWithError("cannot open the font");
  const int flags = static_cast<int>(state.range(0));
  int64_t loaded = 0;
  for (auto _ : state) {
    for (int g = 0; g < s.props.num_glyphs; ++g)
      benchmark::DoNotOptimize(TT_Load_Glyph(s.instance, s.glyph, static_cast<TT_UShort>(g), flags));
    loaded += s.props.num_glyphs;
  }
  state.SetItemsProcessed(loaded);
}
BENCHMARK(BM_LoadAllGlyphs)->Arg(TTLOAD_SCALE_GLYPH)->Arg(TTLOAD_DEFAULT);

long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_OpenAndLoadAll(benchmark::State& state) {
  struct stat st {};
  stat(FontPath(), &st);
  const long before = PeakKiB();
  for (auto _ : state) {
    Session s(12 * 64, 72);
    if (!s.ok) return state.SkipWithError("cannot open the font");
    for (int g = 0; g < s.props.num_glyphs; ++g) TT_Load_Glyph(s.instance, s.glyph, static_cast<TT_UShort>(g), 3);
  }
  state.counters["file_KiB"] = static_cast<double>(st.st_size) / 1024.0;
  state.counters["peak_before_KiB"] = static_cast<double>(before);
  state.counters["peak_after_KiB"] = static_cast<double>(PeakKiB());
}
BENCHMARK(BM_OpenAndLoadAll)->Iterations(3);

// The rendering timer's set-up: 400 points at the default 96 dpi, loaded
// hinted, the copies moved by a quarter of the target's width and height.
struct RenderSet {
  Session s{400 * 64, 96};
  std::vector<TT_Outline> outlines;

  RenderSet() {
    if (!s.ok) return;
    for (int g = 0; g < s.props.num_glyphs; ++g) {
      if (TT_Load_Glyph(s.instance, s.glyph, static_cast<TT_UShort>(g), TTLOAD_DEFAULT) != TT_Err_Ok) continue;
      TT_Outline o, copy;
      TT_Get_Glyph_Outline(s.glyph, &o);
      o.high_precision = o.second_pass = false;
      o.dropout_mode = 0;
      if (TT_New_Outline(o.n_points, o.n_contours, &copy) != TT_Err_Ok) continue;
      TT_Copy_Outline(&o, &copy);
      TT_Translate_Outline(&copy, 640 * 16, 450 * 16);
      outlines.push_back(copy);
    }
  }
  ~RenderSet() {
    for (TT_Outline& o : outlines) TT_Done_Outline(&o);
  }
};

void Render(benchmark::State& state, bool gray) {
  RenderSet set;
  if (!set.s.ok) return state.SkipWithError("cannot open the font");
  const int32_t width = 640, rows = 450, pitch = gray ? width : (width + 7) / 8;
  std::vector<uint8_t> bits(static_cast<size_t>(pitch) * rows);
  RasterTarget target{rows, pitch, width, 1, bits.data(), static_cast<int32_t>(bits.size())};
  int64_t rendered = 0, failed = 0;
  for (auto _ : state) {
    for (const TT_Outline& o : set.outlines) {
      TT_Error e = gray ? TT_Get_Outline_Pixmap(set.s.engine, &o, &target)
                        : TT_Get_Outline_Bitmap(set.s.engine, &o, &target);
      e == TT_Err_Ok ? ++rendered : ++failed;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(rendered);
  state.counters["failed"] = static_cast<double>(failed);
}
void BM_RenderGray(benchmark::State& state) { Render(state, true); }
void BM_RenderMono(benchmark::State& state) { Render(state, false); }
BENCHMARK(BM_RenderGray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMono)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
