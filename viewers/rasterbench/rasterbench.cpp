// rasterbench: how fast the engine's scan converter turns outlines into
// pixels.
//
// Every glyph is loaded and hinted at 400 points and a shifted copy of its
// outline is kept, up to 512 at a time; only the rendering of those copies is
// timed, so loading and hinting stay outside the figure.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "frame/frame.h"
#include "glyphcore/glyphcore.h"

namespace {

// Everything the program writes; scripts and users read these, so they stay
// byte for byte as they are.
constexpr char kBanner[] = "rasterbench: simple performance timer -- part of the Quillmark project";
constexpr char kUsageFormat[] =
    "Usage: %s [-g] [-v] fontname[.ttf|.ttc]\n\n"
    "  where '-g' asks for gray-levels rendering\n"
    "        '-v' displays while rendering (slower)\n";
constexpr char kUnknownArgument[] = "Unknown argument '%s'!\n";
constexpr char kEngineInitFailed[] = "Error while initializing engine, code = 0x%x.\n";
constexpr char kFontNotFound[] = "Could not find/open %s.\n";
constexpr char kFontOpenError[] = "Error while opening %s, error code = 0x%x.\n";
constexpr char kNoGlyphContainer[] = "Could not create glyph container.\n";
constexpr char kNoInstance[] = "Could not create instance for %s.\n";
constexpr char kNoSize[] = "Could not reset instance for %s.\n";
constexpr char kNoGraphicsMode[] = "Could not set graphics mode.\n";
constexpr char kNoBitmap[] = "ERROR: not enough memory to allocate bitmap!\n";
constexpr char kLoading[] = "loading %d glyphs";
constexpr char kRendering[] = ", rendering... ";
constexpr char kBatchTime[] = " = %f s\n";
constexpr char kReportRendered[] = "\nrendered glyphs  = %d\n";
constexpr char kReportRenderTime[] = "render time      = %f s\n";
constexpr char kReportFails[] = "fails            = %d\n";
constexpr char kReportAverage[] = "average glyphs/s = %f\n";
constexpr char kReportTotal[] = "total timing     = %f s\n";
constexpr char kFinalFails[] = "Fails = %d\n";

constexpr int kStoreSize = 512;
constexpr TT_F26Dot6 kCharSize = 400 * 64;
// The clock may wrap between two readings of one batch; the wrapped batch
// time is put right by the period the original runtime's clock had.
constexpr int32_t kClockWrap = 360000;
// Without -v nothing is shown: the glyphs go into a picture of this size.
constexpr int32_t kHiddenWidth = 640;
constexpr int32_t kHiddenHeight = 450;

// Only the backslash ends a directory name here: "fonts.old/serif" counts
// as having an extension.
constexpr FontOpenRule kFontOpenRule{kFontNotFound, kFontOpenError, 1};

// Program-wide settings and state, alive for the whole run.
bool GrayRendering = false;
bool ShowWhileRendering = false;
int32_t BatchSize = 0;
TT_Outline OutlineStore[kStoreSize];
int32_t StoredCount = 0;
int32_t FailCount = 0;
int32_t RenderedCount = 0;
int32_t RenderTime = 0;
int32_t TotalTime = 0;

TT_Engine Engine;
TT_Face Face;
TT_Instance Instance;
TT_Glyph Glyph;
TT_Face_Properties FaceProperties;

// The process CPU clock in whole milliseconds.
int32_t ReadMilliseconds() {
  const int64_t ticks = static_cast<int64_t>(std::clock());
  return static_cast<int32_t>(ticks * 1000 / CLOCKS_PER_SEC);
}

[[noreturn]] void Usage(const char* program) {
  PrintUnderlined(stderr, kBanner);
  std::fprintf(stderr, kUsageFormat, program);
  std::exit(1);
}

TT_Error LoadOutline(uint16_t index) {
  TT_Error error = TT_Load_Glyph(Instance, Glyph, index, TTLOAD_DEFAULT);
  if (error != 0) return error;
  TT_Outline outline{};
  error = TT_Get_Glyph_Outline(Glyph, &outline);
  if (error != 0) return error;
  outline.high_precision = false;
  outline.second_pass = false;
  outline.dropout_mode = 0;

  // A copy whose arrays could not be made, or not filled, is not rendered:
  // it counts as a failure like a glyph that does not load.
  TT_Outline& stored = OutlineStore[StoredCount];
  error = TT_New_Outline(outline.n_points, outline.n_contours, &stored);
  if (error != 0) return error;
  outline.high_precision = false;
  outline.second_pass = false;
  error = TT_Copy_Outline(&outline, &stored);
  if (error != 0) {
    TT_Done_Outline(&stored);
    return error;
  }
  TT_Translate_Outline(&stored, ScreenWidth * 16, ScreenHeight * 16);
  ++StoredCount;
  return 0;
}

TT_Error RenderOutline(int32_t slot) {
  TT_Outline& stored = OutlineStore[slot];
  stored.high_precision = false;
  stored.second_pass = false;
  if (GrayRendering) return TT_Get_Outline_Pixmap(Engine, &stored, &Surface);
  return TT_Get_Outline_Bitmap(Engine, &stored, &Surface);
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "rasterbench";
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; ++arg) {
    switch (argv[arg][1]) {
      case 'g':
        GrayRendering = true;
        break;
      case 'v':
        ShowWhileRendering = true;
        break;
      default:
        Fatal(kUnknownArgument, argv[arg]);
    }
  }
  if (argc - arg != 1) Usage(program);

  const TT_Error init_error = TT_Init_Quillmark(&Engine);
  if (init_error != 0) Fatal(kEngineInitFailed, static_cast<unsigned>(init_error));
  OpenFontFace(Engine, argv[arg], &Face, kFontOpenRule);
  const char* file_name = FontFileName;

  TT_Get_Face_Properties(Face, &FaceProperties);
  const int32_t glyph_count = FaceProperties.num_glyphs;
  BatchSize = glyph_count < kStoreSize ? glyph_count : kStoreSize;
  if (TT_New_Glyph(Face, &Glyph) != 0) Fatal(kNoGlyphContainer);
  if (TT_New_Instance(Face, &Instance) != 0) Fatal(kNoInstance, file_name);
  if (TT_Set_Instance_CharSize(Instance, kCharSize) != 0) Fatal(kNoSize, file_name);

  if (ShowWhileRendering) {
    if (!EnterGraphicsMode(GrayRendering ? Gray : Mono)) Fatal(kNoGraphicsMode);
    TT_Set_Raster_Gray_Palette(Engine, GrayPalette);
  } else {
    ScreenWidth = kHiddenWidth;
    ScreenHeight = kHiddenHeight;
  }
  // Held until exit, like every resource of the run.
  if (AllocScreenBitmap(GrayRendering) != 0) Fatal(kNoBitmap);

  RenderedCount = 0;
  FailCount = 0;
  RenderTime = 0;
  int32_t first = 0;
  int32_t remaining = glyph_count;
  const int32_t start = ReadMilliseconds();
  while (remaining > 0) {
    std::printf(kLoading, BatchSize);
    std::fflush(stdout);
    StoredCount = 0;
    for (int32_t n = 0; n < BatchSize; ++n) {
      if (LoadOutline(static_cast<uint16_t>(first + n)) != 0) ++FailCount;
      --remaining;
    }
    first += BatchSize;
    if (BatchSize > remaining) BatchSize = remaining;
    std::printf(kRendering);
    std::fflush(stdout);

    const int32_t t0 = ReadMilliseconds();
    for (int32_t slot = 0; slot < StoredCount; ++slot) {
      if (RenderOutline(slot) != 0) {
        ++FailCount;
        continue;
      }
      ++RenderedCount;
      if (ShowWhileRendering) {
        PresentSurface(Surface.bits, Surface.rows, Surface.pitch);
        ClearScreenBitmap(GrayRendering);
      }
    }
    int32_t t = ReadMilliseconds() - t0;
    if (t < 0) t += kClockWrap;
    std::printf(kBatchTime, t / 1000.0);
    RenderTime += t;

    for (int32_t slot = 0; slot < StoredCount; ++slot) TT_Done_Outline(&OutlineStore[slot]);
  }

  TotalTime = ReadMilliseconds() - start;
  if (ShowWhileRendering) LeaveGraphicsMode();
  TT_Close_Face(Face);
  std::printf(kReportRendered, RenderedCount);
  std::printf(kReportRenderTime, RenderTime / 1000.0);
  std::printf(kReportFails, FailCount);
  std::printf(kReportAverage, static_cast<double>(RenderedCount) / static_cast<double>(RenderTime) * 1000.0);
  std::printf(kReportTotal, TotalTime / 1000.0);
  std::printf(kFinalFails, FailCount);
  TT_Done_Quillmark(Engine);
  return 0;
}
