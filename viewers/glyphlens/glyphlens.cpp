// glyphlens: one glyph of a TrueType font at a time, loaded (hinted or not)
// at a small size, then turned and magnified Z:1 about a pivot and rendered
// by the engine straight into the screen-sized Surface, so that the hinted
// outline of a small size is seen large. Above 4:1 a dotted grid marks the
// pixels of the small size.
//
// Every picture reloads the glyph, so the outline edits never pile up and a
// glyph the engine refuses is counted once per picture.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "frame/frame.h"
#include "glyphcore/glyphcore.h"

namespace {

// Everything the program writes; scripts and users read these, so they stay
// byte for byte as they are.
constexpr char kBanner[] = "glyphlens: simple TrueType glyph viewer -- part of the Quillmark project";
constexpr const char* kUsageLines[] = {
    "Usage: %s [options below] fontname[.ttf|.ttc]\n",
    "\n",
    "  -g       gray-level rendering (default: none)\n",
    "  -r R     use resolution R dpi (default: 96)\n",
    "  -z Z     Z:1 magnification (default: 1:1)\n",
    "  -p id    platform id (default: none)\n",
    "  -e id    encoding id (default: none)\n",
    "  -n       don't use the `post' table\n",
    "    If either -p or -e is not set, no cmap will be used.\n",
    "\n",
};
constexpr char kEngineInitFailed[] = "Error while initializing engine, code = 0x%x.\n";
constexpr char kFontNotFound[] = "Could not find/open %s.\n";
constexpr char kFontOpenError[] = "Error while opening %s, error code = 0x%x.\n";
constexpr char kNoNames[] = "Could not load PS names.\n";
constexpr char kNoGlyphContainer[] = "Could not create glyph container.\n";
constexpr char kNoInstance[] = "Could not create instance for %s.\n";
constexpr char kNoResolution[] = "Could not set device resolutions.";
constexpr char kNoGrayMode[] = "Could not set up grayscale graphics mode.\n";
constexpr char kNoMonoMode[] = "Could not set up mono graphics mode.\n";
constexpr char kNoBitmap[] = "Not enough memory to allocate bitmap!\n";
constexpr char kResetError[] = "Error = 0x%x.\n";
constexpr char kResetFailed[] = "Could not reset instance.\n";
constexpr char kCmapQueryFailed[] = "Cannot query cmap, error = 0x%x.\n";
constexpr char kNoSuchCmap[] = "Invalid platform and/or encoding ID.\n";
constexpr char kCmapLoadFailed[] = "Cannot load cmap, error = 0x%x.\n";
constexpr char kStatusCode[] = "\"%s\": index = %3d, code = 0x%x, hinting = %s";
constexpr char kStatusIndex[] = "\"%s\": index = %3d, hinting = %s";
constexpr char kStatusError[] = "\"%s\": index = %3d, hinting = %s (ERROR 0x%lx)";
constexpr char kFailsFormat[] = "Fails = %d.\n";

constexpr int32_t kMaxMagnification = 16;
constexpr int32_t kStartSize = 150;  // points at 1:1; divided by the zoom
constexpr int32_t kSizeLimit = 5000; // points at 1:1; divided by the zoom
constexpr int32_t kLastCode = 65535;

constexpr FontOpenRule kFontOpenRule{kFontNotFound, kFontOpenError, 0};

// Options.
bool GrayRendering = false;
uint16_t Resolution = 96;
int32_t Magnification = 1;
int32_t PlatformId = -1;
int32_t EncodingId = -1;
bool UsePostNames = true;
bool UseCharMap = false;
bool ShowGrid = false;

// View state.
bool Hinting = true;
int32_t PointSize = kStartSize;
int32_t AppliedPointSize = kStartSize;
int32_t Angle = 0;
int32_t AppliedAngle = 0;
int32_t GlyphIndex = 0;
int32_t CharCode = 0;
int32_t GlyphCount = 0;
int32_t FailCount = 0;
char StatusText[StatusTextSize];

// Geometry, in whole pixels.
int32_t PivotX = 0;
int32_t PivotY = 0;
int32_t OriginX = 0;
int32_t OriginY = 0;
int32_t HalfBoxWidth = 0;
int32_t HalfBoxHeight = 0;
int32_t UnitsPerEm = 0;
bool Rotated = false;
TT_Matrix RotationMatrix = {};
TT_Matrix ZoomMatrix = {};

TT_Engine Engine;
TT_Face Face;
TT_Glyph Glyph;
TT_Instance Instance;
TT_CharMap CharMap;
TT_Outline ViewOutline;
TT_Post PostNames;
TT_Face_Properties FaceProperties;
TT_Instance_Metrics InstanceMetrics;

// A pixel count in 26.6. Only a font with an absurd box for its em gets
// a pivot this far out; it is held at the 32-bit limit instead of wrapping.
TT_F26Dot6 To26Dot6(int64_t pixels) {
  const int64_t v = pixels * 64;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<TT_F26Dot6>(v);
}

[[noreturn]] void Usage(const char* program) {
  std::fputs("\n", stdout);
  PrintUnderlined(stdout, kBanner);
  PrintUsageLines(stdout, kUsageLines, program);
  std::exit(1);
}

// Pivot and origin put a point a quarter of the half box away from the glyph
// origin at the middle of the screen.
void ResetSize(int32_t points) {
  const TT_Error error = SetInstancePointSize(Instance, points);
  if (error != 0) {
    LeaveGraphicsMode();
    std::printf(kResetError, static_cast<unsigned>(error));
    Fatal(kResetFailed);
  }
  TT_Get_Instance_Metrics(Instance, &InstanceMetrics);
  // A font that claims no units per em has no scale to measure its box
  // with: the pivot is then the glyph origin.
  if (UnitsPerEm != 0) {
    PivotX = static_cast<int32_t>((int64_t{InstanceMetrics.x_ppem} * HalfBoxWidth) / UnitsPerEm / 4);
    PivotY = static_cast<int32_t>((int64_t{InstanceMetrics.y_ppem} * HalfBoxHeight) / UnitsPerEm / 4);
  } else {
    PivotX = PivotY = 0;
  }
  OriginX = ScreenWidth / 2 - PivotX;
  OriginY = ScreenHeight / 2 - PivotY;
}

void SetAngle(int32_t angle) {
  if (angle != 0) {
    // The hinting programs learn that the glyph is turned.
    TT_Set_Instance_Transform_Flags(Instance, 1, 0);
    // The angle goes through single precision on its way, which puts a
    // quarter turn just past pi/2: cos then truncates to 0, sin to 65535.
    const auto theta = static_cast<float>(angle * 3.1415926535 * 0.001953125);
    const auto c = static_cast<TT_Fixed>(std::cos(static_cast<double>(theta)) * 65536.0);
    const auto s = static_cast<TT_Fixed>(std::sin(static_cast<double>(theta)) * 65536.0);
    RotationMatrix = {c, s, -s, c};
    Rotated = true;
  } else {
    Rotated = false;
  }
  if (Magnification != 1) ZoomMatrix = {Magnification * 65536, 0, 0, Magnification * 65536};
}

// Loads the glyph and turns and magnifies its own points about the pivot:
// a point p ends at Pivot + Z R (p - Pivot).
TT_Error LoadView(int32_t index, bool hinting) {
  const TT_Error error =
      TT_Load_Glyph(Instance, Glyph, static_cast<TT_UShort>(index), hinting ? TTLOAD_DEFAULT : TTLOAD_SCALE_GLYPH);
  if (error != 0) return error;
  if (!Rotated && Magnification == 1) return 0;
  TT_Get_Glyph_Outline(Glyph, &ViewOutline);
  TT_Translate_Outline(&ViewOutline, To26Dot6(-int64_t{PivotX}), To26Dot6(-int64_t{PivotY}));
  if (Rotated) TT_Transform_Outline(&ViewOutline, &RotationMatrix);
  if (Magnification != 1) TT_Transform_Outline(&ViewOutline, &ZoomMatrix);
  TT_Translate_Outline(&ViewOutline, To26Dot6(PivotX), To26Dot6(PivotY));
  return 0;
}

void RenderView() {
  if (GrayRendering)
    TT_Get_Glyph_Pixmap(Glyph, &Surface, To26Dot6(OriginX), To26Dot6(OriginY));
  else
    TT_Get_Glyph_Bitmap(Glyph, &Surface, To26Dot6(OriginX), To26Dot6(OriginY));
}

// Gray pixels are inverted as levels (4 - v) although they hold screen
// colours, so grid pixels take colours of their own and stay visible on
// any gray.
uint8_t InvertGray(uint8_t value) { return static_cast<uint8_t>(4 - value); }

// The dotted grid: every other pixel of each line and column that falls on
// the pixel edges of the small size. The lines are chosen by the
// horizontal origin, as the columns are.
void DrawPixelGrid() {
  const int32_t z = Magnification;
  int32_t firstColumn = OriginX % z;
  if (firstColumn < 0) firstColumn += z;
  auto* bits = static_cast<uint8_t*>(Surface.bits);
  for (int32_t i = 0; i < Surface.rows; ++i) {
    uint8_t* line = bits + static_cast<size_t>(i) * Surface.pitch;
    const int32_t parity = i & 1;
    if ((i - OriginX) % z == 0) {
      if (GrayRendering) {
        for (int32_t k = parity; k < Surface.pitch; k += 2) line[k] = InvertGray(line[k]);
      } else {
        const uint8_t pattern = parity == 0 ? 0xAA : 0x55;
        for (int32_t k = 0; k < Surface.pitch; ++k) line[k] ^= pattern;
      }
      continue;
    }
    for (int32_t c = firstColumn; c < Surface.width; c += z) {
      if ((c & 1) != parity) continue;
      if (GrayRendering)
        line[c] = InvertGray(line[c]);
      else
        line[c >> 3] ^= static_cast<uint8_t>(0x80 >> (c & 7));
    }
  }
}

void SelectCharMap() {
  const int32_t count = FaceProperties.num_charmaps;
  int32_t i = 0;
  for (; i < count; ++i) {
    TT_UShort platform = 0;
    TT_UShort encoding = 0;
    const TT_Error error = TT_Get_CharMap_ID(Face, static_cast<TT_UShort>(i), &platform, &encoding);
    if (error != 0) Fatal(kCmapQueryFailed, static_cast<unsigned>(error));
    if (platform == PlatformId && encoding == EncodingId) break;
  }
  if (i == count) Fatal(kNoSuchCmap);
  const TT_Error error = TT_Get_CharMap(Face, static_cast<TT_UShort>(i), &CharMap);
  if (error != 0) Fatal(kCmapLoadFailed, static_cast<unsigned>(error));
}

// Steps the character code and searches on in the same direction for a code
// that has a glyph; a search that runs out leaves the code just beyond the
// range (-1 or 65536) and glyph 0.
void StepCharCode(int32_t step) {
  if (step < 0) {
    CharCode = CharCode > -step ? CharCode + step : 0;
    for (; CharCode >= 0; --CharCode) {
      GlyphIndex = TT_Char_Index(CharMap, static_cast<TT_UShort>(CharCode));
      if (GlyphIndex != 0) break;
    }
  } else {
    CharCode = CharCode < kLastCode - step ? CharCode + step : kLastCode;
    for (; CharCode <= kLastCode; ++CharCode) {
      GlyphIndex = TT_Char_Index(CharMap, static_cast<TT_UShort>(CharCode));
      if (GlyphIndex != 0) break;
    }
  }
}

bool HandleEvent(const Event& event) {
  switch (event.kind) {
    case QuitRequest:
      return false;
    case PlainKey:
      if (event.value == 'h') Hinting = !Hinting;
      return true;
    case AngleStep:
      Angle = (Angle + event.value) & 1023;
      return true;
    case SizeStep:
      PointSize = HoldWithin(PointSize, event.value, 1, kSizeLimit / Magnification);
      return true;
    case GlyphStep: {
      const int32_t v = event.value;
      if (UseCharMap) {
        StepCharCode(v);
      } else if (v < 0) {
        GlyphIndex = GlyphIndex > -v ? GlyphIndex + v : 0;
      } else {
        GlyphIndex = GlyphIndex < GlyphCount - v - 1 ? GlyphIndex + v : GlyphCount - 1;
      }
      return true;
    }
    default:
      return true;
  }
}

void ViewLoop() {
  do {
    const char* name = "";
    ClearScreenBitmap(GrayRendering);
    if (PointSize != AppliedPointSize) {
      ResetSize(PointSize);
      AppliedPointSize = PointSize;
    }
    if (Angle != AppliedAngle) {
      SetAngle(Angle);
      AppliedAngle = Angle;
    }
    const TT_Error error = LoadView(GlyphIndex, Hinting);
    const char* hinting = Hinting ? "ON" : "OFF";
    if (error == 0) {
      RenderView();
      if (ShowGrid) DrawPixelGrid();
      if (UsePostNames) {
        const char* found = nullptr;
        TT_Get_PS_Name(Face, static_cast<TT_UShort>(GlyphIndex), &found);
        if (found != nullptr) name = found;
      }
      if (UseCharMap)
        FormatStatus(StatusText, kStatusCode, name, GlyphIndex, static_cast<unsigned>(CharCode), hinting);
      else
        FormatStatus(StatusText, kStatusIndex, name, GlyphIndex, hinting);
    } else {
      ++FailCount;
      FormatStatus(StatusText, kStatusError, name, GlyphIndex, hinting,
                   static_cast<unsigned long>(static_cast<uint32_t>(error)));
    }
    PresentSurface(Surface.bits, Surface.rows, Surface.pitch);
    PrintAt(0, 0, StatusText);
    Event event;
    ReadEvent(&event);
    if (!HandleEvent(event)) break;
  } while (true);
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "glyphlens";
  int option;
  while ((option = GetOption(argc, argv, "e:gnp:r:z:")) != -1) {
    switch (option) {
      case 'e':
        EncodingId = std::atoi(OptionArgument);
        break;
      case 'g':
        GrayRendering = true;
        break;
      case 'n':
        UsePostNames = false;
        break;
      case 'p':
        PlatformId = std::atoi(OptionArgument);
        break;
      case 'r': {
        const int value = std::atoi(OptionArgument);
        if (value <= 0) Usage(program);
        // The engine takes 16 bits: a larger resolution keeps its low ones.
        Resolution = static_cast<uint16_t>(value);
        break;
      }
      case 'z':
        Magnification = std::atoi(OptionArgument);
        if (Magnification < 1 || Magnification > kMaxMagnification) Usage(program);
        ShowGrid = Magnification > 4;
        break;
      default:
        Usage(program);
    }
  }
  if (OptionIndex >= argc) Usage(program);
  const char* font_name = argv[OptionIndex];
  UseCharMap = PlatformId >= 0 || EncodingId >= 0;

  // Nothing below can work without the engine: its refusal ends the run
  // with the message every display program gives for it.
  const TT_Error init_error = TT_Init_Quillmark(&Engine);
  if (init_error != 0) Fatal(kEngineInitFailed, static_cast<unsigned>(init_error));
  if (UsePostNames) TT_Init_Post_Extension(Engine);

  OpenFontFace(Engine, font_name, &Face, kFontOpenRule);
  TT_Get_Face_Properties(Face, &FaceProperties);
  GlyphCount = FaceProperties.num_glyphs;
  HalfBoxWidth = (FaceProperties.header.xMax - FaceProperties.header.xMin) / 2;
  HalfBoxHeight = (FaceProperties.header.yMax - FaceProperties.header.yMin) / 2;
  UnitsPerEm = FaceProperties.header.units_per_em;

  if (UsePostNames && TT_Load_PS_Names(Face, &PostNames) != 0) Fatal(kNoNames);
  if (TT_New_Glyph(Face, &Glyph) != 0) Fatal(kNoGlyphContainer);
  if (TT_New_Instance(Face, &Instance) != 0) Fatal(kNoInstance, FontFileName);
  if (TT_Set_Instance_Resolutions(Instance, Resolution, Resolution) != 0) Fatal(kNoResolution);

  // The engine writes screen colours straight into the Surface.
  EnterDisplayMode(Engine, GrayRendering, GrayPalette, kNoGrayMode, kNoMonoMode);
  // The picture is rendered by the engine straight into the Surface.
  if (AllocScreenBitmap(GrayRendering) != 0) Fatal(kNoBitmap);

  PointSize = AppliedPointSize = kStartSize / Magnification;
  Angle = AppliedAngle = 0;
  ResetSize(PointSize);
  SetAngle(0);
  if (UseCharMap) SelectCharMap();
  CharCode = 0;
  GlyphIndex = 0;
  FailCount = 0;
  ViewLoop();

  LeaveGraphicsMode();
  TT_Done_Quillmark(Engine);
  std::printf(kFailsFormat, FailCount);
  return 0;
}
