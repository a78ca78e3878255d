// glyphsheet: the glyphs of a TrueType font side by side, as many as fit on
// the screen, hinted or not, from outlines or embedded bitmaps, in black and
// white or five grays. Several fonts may be named; "n" and "p" step between
// them.
//
// Every picture loads every glyph on it afresh, so a glyph the engine
// refuses is counted once per picture.
#include "sheet.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Everything the program writes; scripts and users read these, so they stay
// byte for byte as they are.
constexpr char kBanner[] = "glyphsheet: simple TrueType interpreter tester -- part of the Quillmark project";
constexpr const char* kUsageOptions[] = {
    "Usage: %s [options below] ppem fontname[.ttf|.ttc] ...\n",
    "\n",
    "  -g     gray-level rendering (default: none)\n",
    "  -r R   use resolution R dpi (default: 96)\n",
    "  -B     use embedded bitmaps (default: none)\n",
    "\n",
};
constexpr char kEngineInitFailed[] = "Error while initializing engine, code = 0x%x.\n";
constexpr char kSbitInitFailed[] = "Error while initializing sbit extention, code = 0x%x.\n";
constexpr char kFontNotFound[] = "Could not find/open %s.\n";
constexpr char kFontOpenError[] = "Error while opening %s, code = 0x%x.\n";
constexpr char kNoBitmaps[] = "%s does not have embedded bitmap glyphs.\n";
constexpr char kNoGlyphContainer[] = "Could not create glyph container.\n";
constexpr char kNoSbitSlot[] = "Could not create sbit slot.\n";
constexpr char kNoInstance[] = "Could not create instance for %s.\n";
constexpr char kNoResolution[] = "Could not set device resolutions.";
constexpr char kNoGrayMode[] = "Could not set up grayscale graphics mode.\n";
constexpr char kNoMonoMode[] = "Could not set up mono graphics mode.\n";
constexpr char kResetError[] = "Error = 0x%x.\n";
constexpr char kResetFailed[] = "Could not reset instance.\n";
constexpr char kResizeFailed[] = "Could not resize font.\n";
constexpr char kStatusFormat[] = "%s:   Glyph: %4d  ptsize: %4d  hinting: %s  sbit: %s";
constexpr char kCompleted[] = "Execution completed successfully.\n";
constexpr char kFailsFormat[] = "Fails = %d\n";
constexpr const char* kSbitLabels[] = {"off", "on", " if available"};
constexpr char kNoStrikeLabel[] = "NONE";

constexpr int32_t kDefaultPointSize = 64;
constexpr int32_t kMinSize = 1;
constexpr int32_t kMaxSize = 500;
constexpr int kKeyNextFont = 'n';
constexpr int kKeyPreviousFont = 'p';

constexpr FontOpenRule kFontOpenRule{kFontNotFound, kFontOpenError, 0};

// The font names behind ppem, and which one is open (1 for the first).
char** FontNames = nullptr;
int32_t FontNameCount = 0;
int32_t FontIndex = 1;
int32_t CommandLineSize = kDefaultPointSize;
int32_t AppliedSize = 0;
bool InGraphicsMode = false;

TT_Engine Engine;
TT_Face Face;
TT_Glyph Glyph;
TT_SBit_Image* SbitImage = nullptr;
TT_Instance Instance;
TT_Face_Properties FaceProperties;
TT_Instance_Metrics InstanceMetrics;
TT_Big_Glyph_Metrics SheetMetrics;

[[noreturn]] void Usage(const char* program) {
  std::fputs("\n", stderr);
  PrintUnderlined(stderr, kBanner);
  PrintUsageLines(stderr, kUsageOptions, program);
  std::exit(1);
}

// The first baseline, in Surface pixels up from the bottom line. The size
// is taken at 96 dpi whatever the resolution; worked in 64 bits so that a
// size near the 32-bit limit cannot wrap round to a baseline on the screen.
int64_t FirstBaseline(int32_t size) { return ScreenHeight - 10 - (int64_t{size} * 96 + 36) / 72; }

// 0 to end, the key of the font to go to, else 1 to draw again.
int HandleEvent(const Event& event) {
  switch (event.kind) {
    case QuitRequest:
      return 0;
    case PlainKey:
      if (event.value == kKeyNextFont || event.value == kKeyPreviousFont) return event.value;
      if (event.value == 'h') Hinting = !Hinting;
      if (event.value == 'B' && SbitAvailable) SbitMode = (SbitMode + 1) % 3;
      return 1;
    case GlyphStep:
      // A font without glyphs holds FirstGlyph at 0, where nothing is drawn.
      FirstGlyph = HoldWithin(FirstGlyph, event.value, 0, GlyphCount > 0 ? GlyphCount - 1 : 0);
      return 1;
    case SizeStep:
      PointSize = HoldWithin(PointSize, event.value, kMinSize, kMaxSize);
      return 1;
    default:
      return 1;
  }
}

void FormatStatusLine() {
  const char* label = SbitAvailable ? kSbitLabels[SbitMode] : kNoStrikeLabel;
  FormatStatus(StatusText, kStatusFormat, BaseName(FontFileName), FirstGlyph, PointSize,
               Hinting ? "on" : "off", label);
}

}  // namespace

int32_t GrayRendering = 0;
int32_t Resolution = 96;
int32_t PointSize = kDefaultPointSize;
int32_t Hinting = 1;
int32_t SbitMode = SbitOff;
int32_t SbitAvailable = 0;
int32_t FirstGlyph = 0;
int32_t FailCount = 0;
uint16_t GlyphCount = 0;
char StatusText[StatusTextSize];

void StartEngine() {
  TT_Error error = TT_Init_Quillmark(&Engine);
  if (error != 0) Fatal(kEngineInitFailed, static_cast<unsigned>(error));
  error = TT_Init_SBit_Extension(Engine);
  if (error != 0) Fatal(kSbitInitFailed, static_cast<unsigned>(error));
}

int ResetSize(int32_t size) {
  const TT_Error error = SetInstancePointSize(Instance, size);
  if (error != 0) {
    LeaveGraphicsMode();
    std::fprintf(stderr, kResetError, static_cast<unsigned>(error));
    Fatal(kResetFailed);
  }
  AppliedSize = size;
  TT_Get_Instance_Metrics(Instance, &InstanceMetrics);
  FitGlyphPixmap(GrayRendering, InstanceMetrics);
  TT_SBit_Strike strike;
  SbitAvailable = TT_Get_SBit_Strike(Face, Instance, &strike) == 0;
  return 0;
}

void OpenSheetFont(const char* name, int32_t size) {
  PointSize = size;
  Hinting = 1;
  OpenFontFace(Engine, name, &Face, kFontOpenRule);
  TT_Get_Face_Properties(Face, &FaceProperties);
  GlyphCount = FaceProperties.num_glyphs;
  TT_EBLC bitmaps;
  SbitAvailable = TT_Get_Face_Bitmaps(Face, &bitmaps) == 0;
  if (SbitMode != SbitOff && !SbitAvailable) Fatal(kNoBitmaps, FontFileName);

  if (TT_New_Glyph(Face, &Glyph) != 0) Fatal(kNoGlyphContainer);
  // The slot of the font before is of no further use; it goes so that
  // stepping between fonts does not pile them up.
  if (SbitImage != nullptr) TT_Done_SBit_Image(SbitImage);
  SbitImage = nullptr;
  if (TT_New_SBit_Image(&SbitImage) != 0 || SbitImage == nullptr) Fatal(kNoSbitSlot);
  if (TT_New_Instance(Face, &Instance) != 0) Fatal(kNoInstance, FontFileName);
  const auto dpi = static_cast<TT_UShort>(Resolution);
  if (TT_Set_Instance_Resolutions(Instance, dpi, dpi) != 0) Fatal(kNoResolution);

  if (!InGraphicsMode) {
    EnterDisplayMode(Engine, GrayRendering, EngineGrayLevels, kNoGrayMode, kNoMonoMode);
    InGraphicsMode = true;
  }
  AllocSurface(GrayRendering);
  ResetSize(PointSize);
  FailCount = 0;
  FirstGlyph = 0;
}

TT_Error LoadSheetGlyph(int32_t index, int32_t hint) {
  return TT_Load_Glyph(Instance, Glyph, static_cast<TT_UShort>(index),
                       hint ? TTLOAD_DEFAULT : TTLOAD_SCALE_GLYPH);
}

int DrawGlyphSheet(int32_t first, int32_t size) {
  int64_t y = FirstBaseline(size);
  int64_t x = 4;
  const int64_t lineStep = int64_t{InstanceMetrics.y_ppem} + 10;
  const bool useBitmaps = SbitAvailable && (SbitMode == SbitOnly || SbitMode == SbitIfAvailable);
  TT_Error error = 0;
  for (int32_t index = first; index < GlyphCount; ++index) {
    bool drawn = false;
    if (useBitmaps) {
      error = TT_Load_Glyph_Bitmap(Face, Instance, static_cast<TT_UShort>(index), SbitImage);
      if (error == 0) {
        const int64_t left = x + SbitImage->metrics.horiBearingX / 64;
        const int64_t top = Surface.rows - y - SbitImage->metrics.horiBearingY / 64;
        // Positions beyond 32 bits lie far off the Surface: nothing to draw.
        if (left >= INT32_MIN && left <= INT32_MAX && top >= INT32_MIN && top <= INT32_MAX)
          DrawMonoBitmap(&Surface, &SbitImage->map, GrayRendering ? 8 : 1, static_cast<int32_t>(left),
                         static_cast<int32_t>(top), 4);
        SheetMetrics = SbitImage->metrics;
        drawn = true;
      }
    }
    if (!drawn && !(useBitmaps && SbitMode == SbitOnly)) {
      error = LoadSheetGlyph(index, Hinting);
      if (error == 0) {
        TT_Get_Glyph_Big_Metrics(Glyph, &SheetMetrics);
        if (x <= INT32_MAX && y >= INT32_MIN)
          DrawGlyph(GrayRendering, Glyph, static_cast<int32_t>(x), static_cast<int32_t>(y));
        drawn = true;
      }
    }
    // Without a bitmap in the strike, a glyph is simply left out in the
    // bitmaps-only mode; every other refusal counts.
    if (!drawn && !(useBitmaps && SbitMode == SbitOnly && error == TT_Err_No_Glyph_Bitmap)) ++FailCount;

    x += 1 + SheetMetrics.horiAdvance / 64;
    if (x + InstanceMetrics.x_ppem > ScreenWidth) {
      x = 4;
      y -= lineStep;
      if (y <= 9) break;
    }
  }
  return 0;
}

void DrawSheetPicture() {
  ClearSurface();
  DrawGlyphSheet(FirstGlyph, PointSize);
  if (GrayRendering) MapSurfaceGrays();
  FormatStatusLine();
  PresentSurface(Surface.bits, Surface.rows, Surface.pitch);
  PrintAt(0, 0, StatusText);
}

int GlyphsheetMain(int argc, char** argv) {
  const char* program = BaseName(argc > 0 && argv[0] != nullptr ? argv[0] : "glyphsheet");
  int option;
  while ((option = GetOption(argc, argv, "gr:B")) != -1) {
    switch (option) {
      case 'g':
        GrayRendering = 1;
        SbitMode = SbitOff;
        break;
      case 'r':
        if (!ReadDecimal(OptionArgument, &Resolution) || Resolution <= 0) Usage(program);
        break;
      case 'B':
        if (!GrayRendering) SbitMode = SbitIfAvailable;
        break;
      default:
        Usage(program);
    }
  }
  if (argc - OptionIndex < 2) Usage(program);
  if (!ReadDecimal(argv[OptionIndex], &CommandLineSize)) CommandLineSize = kDefaultPointSize;
  FontNames = argv + OptionIndex + 1;
  FontNameCount = argc - OptionIndex - 1;

  StartEngine();
  FontIndex = 1;

  OpenSheetFont(FontNames[FontIndex - 1], CommandLineSize);
  for (;;) {
    DrawSheetPicture();
    Event event;
    ReadEvent(&event);
    const int action = HandleEvent(event);
    if (action == 0) break;
    if (action == kKeyNextFont || action == kKeyPreviousFont) {
      TT_Close_Face(Face);
      if (action == kKeyNextFont && FontIndex < FontNameCount) ++FontIndex;
      if (action == kKeyPreviousFont && FontIndex > 1) --FontIndex;
      OpenSheetFont(FontNames[FontIndex - 1], CommandLineSize);
      continue;
    }
    if (PointSize != AppliedSize && ResetSize(PointSize) != 0) Fatal(kResizeFailed);
  }

  LeaveGraphicsMode();
  TT_Done_Quillmark(Engine);
  std::printf(kCompleted);
  std::printf(kFailsFormat, FailCount);
  return 0;
}
