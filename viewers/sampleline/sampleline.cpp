// sampleline: one line of text in a TrueType font, centred on the full
// screen, at a size and hinting the user changes with single keys.
//
// Each byte of the text is one character, looked up through the font's
// Unicode map. Every redraw measures and draws the whole string afresh, so a
// glyph the engine refuses is counted once per picture.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "glyphcore/glyphcore.h"

namespace {

// Everything the program writes; scripts and users read these, so they stay
// byte for byte as they are.
constexpr const char* kUsageLines[] = {
    "",
    "sampleline: simple String Test Display -- part of the Quillmark project",
    "-----------------------------------------------------------------------",
    "",
    "Usage: %s [options below] ppem fontname[.ttf|.ttc] [string]",
    "",
    "  -g     gray-level rendering (default: none)",
    "  -r R   use resolution R dpi (default: 96)",
    "",
};
constexpr char kDefaultText[] = "The quick brown fox jumps over the lazy dog";
constexpr char kEngineInitFailed[] = "Error while initializing engine, code = 0x%x.\n";
constexpr char kFontNotFound[] = "Could not find/open %s.\n";
constexpr char kFontOpenError[] = "Error while opening %s, error code = 0x%x.\n";
constexpr char kNoGlyphContainer[] = "Could not create glyph container.\n";
constexpr char kNoInstance[] = "Could not create instance for %s.\n";
constexpr char kNoResolution[] = "Could not set device resolutions.";
constexpr char kNoGrayMode[] = "Could not set up grayscale graphics mode.\n";
constexpr char kNoMonoMode[] = "Could not set up mono graphics mode.\n";
constexpr char kResetError[] = "error = 0x%x\n";
constexpr char kResetFailed[] = "could not reset instance\n";
constexpr char kNoUnicodeMap[] = "Sorry, but this font doesn't contain any Unicode mapping table\n";
constexpr char kStatusFormat[] = "%s:   ptsize: %4d  hinting: %s";
constexpr char kCompleted[] = "Execution completed successfully.\n";
constexpr char kFailsFormat[] = "Fails = %d.\n";

constexpr int kMaxGlyphs = 128;
constexpr int32_t kMinSize = 1;
constexpr int32_t kMaxSize = 500;

// Process-wide settings and state, alive from start-up to exit.
int32_t PointSize = 64;
int32_t Resolution = 96;
bool GrayRendering = false;
bool Hinting = true;
int32_t FailCount = 0;
char StatusText[StatusTextSize];
const char* SampleText = kDefaultText;
uint16_t GlyphString[kMaxGlyphs];
int32_t GlyphStringLength = 0;
int32_t AppliedSize = 0;
constexpr FontOpenRule kFontOpenRule{kFontNotFound, kFontOpenError, 0};

TT_Engine Engine;
TT_Face Face;
TT_Instance Instance;
TT_Glyph Glyph;
TT_CharMap CharMap;
TT_Face_Properties FaceProperties;
TT_Instance_Metrics InstanceMetrics;

[[noreturn]] void Usage(const char* program) {
  PrintUsageLines(stdout, kUsageLines, program, "\n");
  std::exit(1);
}

void ResetSize(int32_t size) {
  const TT_Error error = SetInstancePointSize(Instance, size);
  if (error != 0) {
    LeaveGraphicsMode();
    std::printf(kResetError, static_cast<unsigned>(error));
    Fatal(kResetFailed);
  }
  TT_Get_Instance_Metrics(Instance, &InstanceMetrics);
  FitGlyphPixmap(GrayRendering, InstanceMetrics);
}

void TextToGlyphs(const char* text) {
  bool found = false;
  for (uint16_t i = 0; i < FaceProperties.num_charmaps; ++i) {
    TT_UShort platform = 0;
    TT_UShort encoding = 0;
    TT_Get_CharMap_ID(Face, i, &platform, &encoding);
    if ((platform == 3 && encoding == 1) || (platform == 0 && encoding == 0)) {
      TT_Get_CharMap(Face, i, &CharMap);
      found = true;
      break;
    }
  }
  if (!found) Fatal(kNoUnicodeMap);

  int32_t length = 0;
  for (; length < kMaxGlyphs && text[length] != '\0'; ++length) {
    const auto code = static_cast<unsigned char>(text[length]);
    GlyphString[length] = TT_Char_Index(CharMap, code);
  }
  GlyphStringLength = length;
}

TT_Error LoadStringGlyph(uint16_t index) {
  return TT_Load_Glyph(Instance, Glyph, index, Hinting ? TTLOAD_DEFAULT : TTLOAD_SCALE_GLYPH);
}

void RenderString() {
  // Measure: the box always holds the pen's starting point, so an empty
  // string or one of blanks still centres on the screen. A glyph's advance
  // may come close to the 32-bit limit at large sizes, so the string is
  // measured in 64 bits.
  int64_t pen = 0;
  int64_t left = 0;
  int64_t right = 0;
  int64_t bottom = 0;
  TT_Glyph_Metrics metrics;
  for (int32_t i = 0; i < GlyphStringLength; ++i) {
    if (LoadStringGlyph(GlyphString[i]) != 0) {
      ++FailCount;
      continue;
    }
    TT_Get_Glyph_Metrics(Glyph, &metrics);
    if (pen + metrics.bbox.xMin < left) left = pen + metrics.bbox.xMin;
    if (pen + metrics.bbox.xMax > right) right = pen + metrics.bbox.xMax;
    if (metrics.bbox.yMin < bottom) bottom = metrics.bbox.yMin;
    pen += metrics.advance & ~63;
  }
  const int64_t width = CeilPixels(right) - FloorPixels(left);
  int64_t x = (Surface.width - width) / 2;
  const auto y = static_cast<int32_t>((Surface.rows + FloorPixels(bottom)) / 2);

  // Draw: a glyph refused while measuring is refused again and takes no room.
  for (int32_t i = 0; i < GlyphStringLength; ++i) {
    if (LoadStringGlyph(GlyphString[i]) != 0) continue;
    TT_Get_Glyph_Metrics(Glyph, &metrics);
    if (x > -DrawGlyphReach && x < DrawGlyphReach) DrawGlyph(GrayRendering ? 1 : 0, Glyph, static_cast<int32_t>(x), y);
    x += metrics.advance / 64;
  }
}

// The status line must fit its 128 bytes; a long file name is cut from its
// end so that the size and the hinting setting always stay readable.
void FormatStatusLine() {
  const char* hinting = Hinting ? "on" : "off";
  const int fields = std::snprintf(nullptr, 0, kStatusFormat, "", PointSize, hinting);
  const int room = StatusTextSize - 1 - fields;
  char name[StatusTextSize];
  std::snprintf(name, sizeof name, "%.*s", room > 0 ? room : 0, BaseName(FontFileName));
  FormatStatus(StatusText, kStatusFormat, name, PointSize, hinting);
}

bool HandleEvent(const Event& event) {
  switch (event.kind) {
    case QuitRequest:
      return false;
    case PlainKey:
      if (event.value == 'h') Hinting = !Hinting;
      return true;
    case SizeStep:
      PointSize = HoldWithin(PointSize, event.value, kMinSize, kMaxSize);
      return true;
    default:
      return true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "sampleline";
  int option;
  while ((option = GetOption(argc, argv, "gr:")) != -1) {
    switch (option) {
      case 'g':
        GrayRendering = true;
        break;
      case 'r':
        // The engine takes the resolution as 16 bits: a larger one would
        // silently become some other resolution, so it is refused like 0.
        if (!ReadDecimal(OptionArgument, &Resolution)) Resolution = 0;
        if (Resolution <= 0 || Resolution > UINT16_MAX) Usage(program);
        break;
      default:
        Usage(program);
    }
  }
  if (argc - OptionIndex < 2) Usage(program);
  if (!ReadDecimal(argv[OptionIndex], &PointSize)) PointSize = 64;
  const char* font_name = argv[OptionIndex + 1];
  if (argc - OptionIndex > 2) SampleText = argv[OptionIndex + 2];

  const TT_Error init_error = TT_Init_Quillmark(&Engine);
  if (init_error != 0) Fatal(kEngineInitFailed, static_cast<unsigned>(init_error));
  Hinting = true;

  OpenFontFace(Engine, font_name, &Face, kFontOpenRule);
  TT_Get_Face_Properties(Face, &FaceProperties);
  if (TT_New_Glyph(Face, &Glyph) != 0) Fatal(kNoGlyphContainer);
  if (TT_New_Instance(Face, &Instance) != 0) Fatal(kNoInstance, FontFileName);
  const auto dpi = static_cast<TT_UShort>(Resolution);
  if (TT_Set_Instance_Resolutions(Instance, dpi, dpi) != 0) Fatal(kNoResolution);

  EnterDisplayMode(Engine, GrayRendering, EngineGrayLevels, kNoGrayMode, kNoMonoMode);
  AllocSurface(GrayRendering ? 1 : 0);
  ResetSize(PointSize);
  AppliedSize = PointSize;
  FailCount = 0;
  TextToGlyphs(SampleText);

  for (;;) {
    ClearSurface();
    RenderString();
    if (GrayRendering) MapSurfaceGrays();
    FormatStatusLine();
    PresentSurface(Surface.bits, Surface.rows, Surface.pitch);
    PrintAt(0, 0, StatusText);
    Event event;
    ReadEvent(&event);
    if (!HandleEvent(event)) break;
    if (PointSize != AppliedSize) {
      ResetSize(PointSize);
      AppliedSize = PointSize;
    }
  }

  LeaveGraphicsMode();
  TT_Done_Quillmark(Engine);
  std::printf(kCompleted);
  std::printf(kFailsFormat, FailCount);
  return 0;
}
