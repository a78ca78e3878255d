// featureline: one line of text shaped through the font's GSUB features,
// kerned, drawn from embedded bitmaps where the font has them, laid out in
// any of four directions, centred on the full screen.
//
// Every redraw substitutes, measures and draws the whole string afresh, so a
// glyph the engine refuses is counted once per picture.
#include "featureline.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "arabic.h"

namespace featureline {

namespace {

// Everything the program writes; scripts and users read these, so they stay
// byte for byte as they are.
constexpr const char* kUsageLines[] = {
    "",
    "featureline: TrueType Open String Test Display -- part of the Quillmark project",
    "-------------------------------------------------------------------------------",
    "",
    "Usage: %s [options below] ppem fontname[.ttf|.ttc] [string|-]",
    "",
    "  -c C   use font with index C in TrueType collection (default: 0)",
    "  -f F   use feature F (can be specified more than once)",
    "  -g     gray-level rendering",
    "  -l L   use language L",
    "  -r R   use resolution R dpi (default: 96)",
    "  -s S   use script S",
    "  -u     interpret input data as UTF8-encoded",
    "  -v     display string vertically",
    "  -x     display string from right to left",
    "",
    "    F, L, and S must be specified as 4-character tags.",
    "    Specifying only F and S selects default language system of S.",
    "    Specifying only L and S selects the req. feature of L only (if any).",
    "",
    "    If `-' is specified as input string, stdin is read instead.",
    "",
};
constexpr char kDefaultText[] = "The quick brown fox jumps over the lazy dog";

constexpr char kEngineInitFailed[] = "Error while initializing engine, code = 0x%x.\n";            // M1
constexpr char kKerningInitFailed[] = "Error while initializing kerning extension, code = 0x%x.\n";  // M2
constexpr char kSbitInitFailed[] = "Error while initializing sbit extension, code = 0x%x.\n";        // M3
constexpr char kGdefInitFailed[] = "Error while initializing GDEF extension, code = 0x%x.\n";        // M4
constexpr char kGsubInitFailed[] = "Error while initializing GSUB extension, code = 0x%x.\n";        // M5
constexpr char kFontNotFound[] = "Could not find/open `%s'.\n";                                      // M6
constexpr char kFontOpenError[] = "Error while opening `%s', code = 0x%x.\n";                         // M7
constexpr char kNoSuchCollection[] = "There is no collection with index %d in this font file.\n";    // M8
constexpr char kCollectionOpenError[] = "Error while opening collection %d in `%s', code = 0x%x.\n";  // M9
constexpr char kNoGlyphContainer[] = "Could not create glyph container, code = 0x%x.\n";             // M10
constexpr char kNoSbitSlot[] = "Could not create sbit slot, code = 0x%x.\n";                        // M11
constexpr char kNoInstance[] = "Could not create instance for `%s', code = 0x%x.\n";                // M12
constexpr char kNoResolution[] = "Could not set device resolutions, code = 0x%x.\n";                // M13
constexpr char kNoKerningDirectory[] = "Could not get kerning directory, code = 0x%x.\n";           // M14
constexpr char kNoKerningTable[] = "Could not load kerning table, code = 0x%x.\n";                  // M15
constexpr char kResetFailed[] = "Could not reset instance, code = 0x%x.\n";                         // M16
constexpr char kGdefLoadError[] = "Error while loading GDEF table, code = 0x%x.\n";                 // M17
constexpr char kGsubLoadError[] = "Error while loading GSUB table, code = 0x%x.\n";                 // M18
constexpr char kNoScript[] = "Requested script `%-4.4s' not found.\n";                               // M19
constexpr char kNoDefaultFeature[] =
    "Requested feature `%-4.4s'\nfor default language system of script `%-4.4s' not found.\n";      // M20
constexpr char kNoLanguage[] = "Requested language `%-4.4s'\nfor script `%-4.4s' not found.\n";      // M21
constexpr char kNoFeature[] =
    "Requested feature `%-4.4s'\nfor script `%-4.4s', language `%-4.4s' not found.\n";              // M22
constexpr char kRenderError[] = "Error while rendering string, code = 0x%x.\n";                     // M23
constexpr char kNoGrayMode[] = "Could not set up grayscale graphics mode.\n";
constexpr char kNoMonoMode[] = "Could not set up mono graphics mode.\n";
constexpr char kNoUnicodeMap[] = "Sorry, but this font doesn't contain any Unicode mapping table\n";
constexpr char kStatusFormat[] = "%s:  ptsize: %d  hinting: %s%s%s%s%s%s%s";
constexpr char kCompleted[] = "Execution completed successfully.\n";
constexpr char kFailsFormat[] = "Fails = %d.\n";

constexpr int32_t kMinSize = 1;
constexpr int32_t kMaxSize = 500;
constexpr TT_UShort kNoFeatureIndex = 0xFFFF;
constexpr TT_UShort kDefaultLanguageIndex = 0xFFFF;
constexpr TT_UShort kAnyPosition = 0xFFFF;

constexpr FontOpenRule kFontOpenRule{kFontNotFound, kFontOpenError, 0};

const char* ProgramName = "featureline";

[[noreturn]] void Usage(const char* program) {
  PrintUsageLines(stderr, kUsageLines, program, "\n");
  std::exit(1);
}

unsigned Code(TT_Error error) { return static_cast<unsigned>(error); }

// The feature mask that pairs a joining form's feature with the property
// words of the positions it may act at; other features act everywhere.
TT_UShort FeatureMask(uint32_t tag) {
  switch (tag) {
    case 0x696E6974:  // init
      return 4;
    case 0x6D656469:  // medi
      return 8;
    case 0x66696E61:  // fina
      return 2;
    case 0x69736F6C:  // isol
      return 1;
    default:
      return 0xFFFF;
  }
}

void SelectFeatures() {
  if (TT_GSUB_Select_Script(&GsubTable, ScriptTag, &ScriptIndex) != 0)
    Fatal(kNoScript, ScriptText.c_str());
  if (DefaultLanguage) {
    for (size_t i = 0; i < FeatureList.size(); ++i)
      if (TT_GSUB_Select_Feature(&GsubTable, FeatureList[i].tag, ScriptIndex, kDefaultLanguageIndex,
                                 &FeatureIndices[i]) != 0)
        Fatal(kNoDefaultFeature, FeatureList[i].text.c_str(), ScriptText.c_str());
  } else {
    if (TT_GSUB_Select_Language(&GsubTable, LanguageTag, ScriptIndex, &LanguageIndex, &RequiredFeature) != 0)
      Fatal(kNoLanguage, LanguageText.c_str(), ScriptText.c_str());
    for (size_t i = 0; i < FeatureList.size(); ++i)
      if (TT_GSUB_Select_Feature(&GsubTable, FeatureList[i].tag, ScriptIndex, LanguageIndex,
                                 &FeatureIndices[i]) != 0)
        Fatal(kNoFeature, FeatureList[i].text.c_str(), ScriptText.c_str(), LanguageText.c_str());
  }
  if (RequiredFeature != kNoFeatureIndex)
    TT_GSUB_Add_Feature(&GsubTable, RequiredFeature, kAnyPosition);
  else if (FeatureList.empty())
    GsubInUse = false;  // nothing to apply
  for (size_t i = 0; i < FeatureList.size(); ++i)
    TT_GSUB_Add_Feature(&GsubTable, FeatureIndices[i], FeatureMask(FeatureList[i].tag));
  TT_GSUB_Register_Alternate_Function(&GsubTable, ChooseAlternate, nullptr);
}

// The metrics of the glyph LoadStringGlyph loaded last: the bitmap's when
// it is drawn from the bitmap, else the outline's.
void LoadedMetrics(TT_Big_Glyph_Metrics* metrics) {
  if (SbitLoaded && SbitOn)
    *metrics = SbitImage->metrics;
  else
    TT_Get_Glyph_Big_Metrics(Glyph, metrics);
}

bool Within(int64_t v) { return v > -DrawGlyphReach && v < DrawGlyphReach; }

// Draws the glyph LoadStringGlyph loaded last with its pen at (x, y).
void DrawLoadedGlyph(const TT_Big_Glyph_Metrics& m, int64_t x, int64_t y) {
  if (SbitLoaded && SbitOn) {
    // Bitmaps are placed from the top-left pixel, counted down from the top
    // line. The vertical bearing reaches down from the pen to the bitmap's
    // top, as it does for outlines below; the horizontal one reaches up.
    const int64_t column = x + (Vertical ? m.vertBearingX : m.horiBearingX) / 64;
    const int64_t row = Vertical ? Surface.rows - y + m.vertBearingY / 64 : Surface.rows - y - m.horiBearingY / 64;
    if (Within(column) && Within(row))
      DrawMonoBitmap(&Surface, &SbitImage->map, GrayRendering ? 8 : 1, static_cast<int32_t>(column),
                     static_cast<int32_t>(row), 4);
    return;
  }
  // Vertically the pen is the top of the glyph's cell; its outline origin
  // lies the glyph's height and top bearing below it.
  const int64_t origin_y = Vertical ? y - (int64_t{m.bbox.yMax} + m.vertBearingY) / 64 : y;
  if (Within(x) && Within(origin_y))
    DrawGlyph(GrayRendering ? 1 : 0, Glyph, static_cast<int32_t>(x), static_cast<int32_t>(origin_y));
}

}  // namespace

// Process-wide settings and state, alive from start-up to exit.
int32_t PointSize = 64;
int32_t Resolution = 96;
bool GrayRendering = false;
bool Hinting = true;
int32_t FailCount = 0;
char StatusText[StatusTextSize];
int32_t AppliedSize = 0;

int32_t CollectionIndex = 0;
std::vector<FeatureEntry> FeatureList;
std::vector<TT_UShort> FeatureIndices;
uint32_t ScriptTag = 0;
uint32_t LanguageTag = 0;
std::string ScriptText;
std::string LanguageText;
bool Utf8Input = false;
bool Vertical = false;
bool RightToLeft = false;
const char* TextArgument = nullptr;

TT_UShort ScriptIndex = 0;
TT_UShort LanguageIndex = 0;
TT_UShort RequiredFeature = kNoFeatureIndex;
bool DefaultLanguage = false;

bool KerningAvailable = false;
bool KerningOn = true;
bool SbitOn = true;
bool GsubApply = true;
bool SbitUsed = false;
bool GdefPresent = false;
bool GsubInUse = false;
bool SbitLoaded = false;

TT_Engine Engine;
TT_Face Face;
TT_Instance Instance;
TT_Glyph Glyph;
TT_CharMap CharMap;
TT_Face_Properties FaceProperties;
TT_Instance_Metrics InstanceMetrics;
TT_SBit_Image* SbitImage = nullptr;
TT_Kerning Kerning;
TT_GDEF GdefTable;
TT_GDEF* GdefRecord = &GdefTable;
TT_GSUB GsubTable;

char SampleText[kMaxGlyphs + 1];
TT_UShort CodeString[kMaxGlyphs];
TT_UShort GlyphStore[kMaxGlyphs + 1];
TT_UShort* const GlyphString = GlyphStore + 1;
int32_t GlyphStringLength = 0;
TT_UShort PropertyString[kMaxGlyphs];

uint32_t MakeTag(const char* text) {
  uint32_t tag = 0;
  bool ended = false;
  for (int i = 0; i < 4; ++i) {
    if (!ended && text[i] == '\0') ended = true;
    tag = tag << 8 | (ended ? 0x20u : static_cast<unsigned char>(text[i]));
  }
  return tag;
}

TT_UShort ChooseAlternate(TT_ULong, TT_UShort, TT_UShort num_alternates, TT_UShort*, void*) {
  return static_cast<TT_UShort>(num_alternates - 1);
}

const char* ReadCommandLine(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : ProgramName;
  int option;
  while ((option = GetOption(argc, argv, "c:f:gl:r:s:uvx")) != -1) {
    switch (option) {
      case 'c':
        // A word that is no number is refused like a negative index rather
        // than quietly opening the first font.
        if (!ReadDecimal(OptionArgument, &CollectionIndex) || CollectionIndex < 0) Usage(program);
        break;
      case 'f':
        FeatureList.push_back({OptionArgument, MakeTag(OptionArgument)});
        break;
      case 'g':
        GrayRendering = true;
        break;
      case 'l':
        LanguageText = OptionArgument;
        LanguageTag = MakeTag(OptionArgument);
        break;
      case 'r':
        // The engine takes the resolution as 16 bits: a larger one would
        // silently become some other resolution, so it is refused like 0.
        if (!ReadDecimal(OptionArgument, &Resolution)) Resolution = 0;
        if (Resolution <= 0 || Resolution > UINT16_MAX) Usage(program);
        break;
      case 's':
        ScriptText = OptionArgument;
        ScriptTag = MakeTag(OptionArgument);
        break;
      case 'u':
        Utf8Input = true;
        break;
      case 'v':
        Vertical = true;
        break;
      case 'x':
        RightToLeft = true;
        break;
      default:
        Usage(program);
    }
  }
  if (argc - OptionIndex < 2) Usage(program);
  if (!ReadDecimal(argv[OptionIndex], &PointSize)) PointSize = 64;
  if (argc - OptionIndex > 2) TextArgument = argv[OptionIndex + 2];
  return argv[OptionIndex + 1];
}

void SelectUnicodeCharMap() {
  // (3,1) wins over (0,0) whatever their order in the font.
  const TT_UShort wanted[2][2] = {{3, 1}, {0, 0}};
  for (const auto& pair : wanted) {
    for (TT_UShort i = 0; i < FaceProperties.num_charmaps; ++i) {
      TT_UShort platform = 0xFFFF;
      TT_UShort encoding = 0xFFFF;
      if (TT_Get_CharMap_ID(Face, i, &platform, &encoding) != 0) continue;
      if (platform == pair[0] && encoding == pair[1]) {
        TT_Get_CharMap(Face, i, &CharMap);
        return;
      }
    }
  }
  Fatal(kNoUnicodeMap);
}

void SetUpFont(const char* font_name) {
  TT_Error error = TT_Init_Quillmark(&Engine);
  if (error != 0) Fatal(kEngineInitFailed, Code(error));
  if ((error = TT_Init_Kerning_Extension(Engine)) != 0) Fatal(kKerningInitFailed, Code(error));
  if ((error = TT_Init_SBit_Extension(Engine)) != 0) Fatal(kSbitInitFailed, Code(error));
  if ((error = TT_Init_GDEF_Extension(Engine)) != 0) Fatal(kGdefInitFailed, Code(error));
  if ((error = TT_Init_GSUB_Extension(Engine)) != 0) Fatal(kGsubInitFailed, Code(error));
  Hinting = GsubApply = KerningOn = SbitOn = true;

  OpenFontFace(Engine, font_name, &Face, kFontOpenRule);
  TT_Get_Face_Properties(Face, &FaceProperties);
  if (static_cast<uint32_t>(CollectionIndex) >= FaceProperties.num_faces)
    Fatal(kNoSuchCollection, CollectionIndex);
  // Reopened through the collection call even for a plain font, so that
  // index 0 is the one way in for both.
  TT_Close_Face(Face);
  error = TT_Open_Collection(Engine, FontFileName, static_cast<TT_ULong>(CollectionIndex), &Face);
  if (error != 0) Fatal(kCollectionOpenError, CollectionIndex, FontFileName, Code(error));
  // The fonts of a collection differ in glyph and map counts: the counts in
  // use are those of the font opened.
  TT_Get_Face_Properties(Face, &FaceProperties);

  if ((error = TT_New_Glyph(Face, &Glyph)) != 0) Fatal(kNoGlyphContainer, Code(error));
  if ((error = TT_New_SBit_Image(&SbitImage)) != 0) Fatal(kNoSbitSlot, Code(error));
  if ((error = TT_New_Instance(Face, &Instance)) != 0) Fatal(kNoInstance, FontFileName, Code(error));
  const auto dpi = static_cast<TT_UShort>(Resolution);
  if ((error = TT_Set_Instance_Resolutions(Instance, dpi, dpi)) != 0) Fatal(kNoResolution, Code(error));

  if ((error = TT_Get_Kerning_Directory(Face, &Kerning)) != 0) Fatal(kNoKerningDirectory, Code(error));
  for (TT_UShort i = 0; i < Kerning.nTables; ++i)
    if ((error = TT_Load_Kerning_Table(Face, i)) != 0) Fatal(kNoKerningTable, Code(error));
  KerningAvailable = Kerning.nTables != 0;

  SelectUnicodeCharMap();

  GdefRecord = &GdefTable;
  error = TT_Load_GDEF_Table(Face, &GdefTable);
  if (error == 0)
    GdefPresent = true;
  else if (error != TT_Err_Table_Missing)
    Fatal(kGdefLoadError, Code(error));
  if (!GdefPresent) {
    BuildArabicClasses(CharMap, FaceProperties.num_glyphs, &GdefRecord);
    GdefPresent = GdefRecord != nullptr;
  }

  error = TT_Load_GSUB_Table(Face, &GsubTable, GdefRecord);
  if (error == 0)
    GsubInUse = ScriptTag != 0 && (!FeatureList.empty() || LanguageTag != 0);
  else if (error != TT_Err_Table_Missing)
    Fatal(kGsubLoadError, Code(error));
  TT_GSUB_Clear_Features(&GsubTable);
  DefaultLanguage = GsubInUse && LanguageTag == 0;
  FeatureIndices.assign(FeatureList.size(), 0);
  if (GsubInUse) SelectFeatures();
}

void ResetSize(int32_t size) {
  const TT_Error error = SetInstancePointSize(Instance, size);
  if (error != 0) {
    LeaveGraphicsMode();
    Fatal(kResetFailed, Code(error));
  }
  TT_Get_Instance_Metrics(Instance, &InstanceMetrics);
  FitGlyphPixmap(GrayRendering, InstanceMetrics);
}

void SetUpScreen() {
  EnterDisplayMode(Engine, GrayRendering, EngineGrayLevels, kNoGrayMode, kNoMonoMode);
  AllocSurface(GrayRendering ? 1 : 0);
  ResetSize(PointSize);
  FailCount = 0;
  AppliedSize = PointSize;
}

void ReadStandardInput() {
  int32_t length = 0;
  while (length < kMaxGlyphs) {
    char c;
    const ssize_t got = read(0, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1 || c == '\n') break;
    SampleText[length++] = c;
  }
  SampleText[length] = '\0';
}

void TextToGlyphs(const char* text) {
  GlyphStore[0] = 0;
  int32_t length = 0;
  for (; length < kMaxGlyphs && text[length] != '\0'; ++length) {
    const auto code = static_cast<unsigned char>(text[length]);
    CodeString[length] = code;
    GlyphString[length] = TT_Char_Index(CharMap, code);
  }
  GlyphStringLength = length;
}

void Utf8ToGlyphs(const char* text) {
  // Broken sequences are not refused but folded or dropped, byte by byte:
  // a continuation byte beyond what its lead byte announced is dropped, one
  // after an ASCII byte is folded into it, and 4-byte sequences (beyond
  // 16 bits) are dropped whole.
  int expected = 1;
  int seen = 1;
  uint16_t code = 0;
  int32_t n = 0;
  GlyphStore[0] = 0;
  const auto emit = [&] {
    CodeString[n] = code;
    GlyphString[n] = TT_Char_Index(CharMap, code);
    ++n;
  };
  for (int32_t read = 0; read < kMaxGlyphs && text[read] != '\0'; ++read) {
    const auto b = static_cast<unsigned char>(text[read]);
    if (b < 0x80) {
      code = b;
      emit();
    } else if (b < 0xC0) {
      if (++seen > expected) continue;
      code = static_cast<uint16_t>(code * 64 + (b & 0x3F));
      if (seen == expected) emit();
    } else if (b < 0xE0) {
      expected = 2;
      seen = 1;
      code = b & 0x1F;
    } else if (b < 0xF0) {
      expected = 3;
      seen = 1;
      code = b & 0x0F;
    } else {
      expected = 1;
      seen = 1;
    }
  }
  GlyphStringLength = n;
}

void SetUpText() {
  if (TextArgument == nullptr) {
    std::snprintf(SampleText, sizeof SampleText, "%s", kDefaultText);
  } else if (TextArgument[0] == '-') {
    ReadStandardInput();
  } else {
    // Only the first 128 bytes are ever converted.
    std::snprintf(SampleText, sizeof SampleText, "%s", TextArgument);
  }
  if (Utf8Input)
    Utf8ToGlyphs(SampleText);
  else
    TextToGlyphs(SampleText);
  AssignJoiningProperties(CodeString, PropertyString, GlyphStringLength);
}

void StartUp(int argc, char** argv) {
  const char* font_name = ReadCommandLine(argc, argv);
  SetUpFont(font_name);
  SetUpScreen();
  SetUpText();
}

TT_Error LoadStringGlyph(TT_UShort index, bool hinting) {
  SbitLoaded = false;
  if (TT_Load_Glyph_Bitmap(Face, Instance, index, SbitImage) == 0) {
    SbitLoaded = true;
    SbitUsed = true;
  }
  if (SbitLoaded && SbitOn) return 0;
  return TT_Load_Glyph(Instance, Glyph, index, hinting ? TTLOAD_DEFAULT : TTLOAD_SCALE_GLYPH);
}

void GetKerning(const TT_UShort* string, uint32_t position, int64_t* kx, int64_t* ky) {
  const uint32_t left = position == 0 ? 0 : string[position - 1];
  const uint32_t key = left << 16 | string[position];
  int64_t sum = 0;
  for (TT_UShort t = 0; t < Kerning.nTables; ++t) {
    const TT_Kern_Subtable& table = Kerning.tables[t];
    if ((table.coverage & 1) == 0 || table.format != 0 || table.kern0.pairs == nullptr) continue;
    // Pairs are sorted by left * 65536 + right.
    uint32_t low = 0;
    uint32_t high = table.kern0.nPairs;
    while (low < high) {
      const uint32_t middle = low + (high - low) / 2;
      const TT_Kern_0_Pair& pair = table.kern0.pairs[middle];
      const uint32_t probe = uint32_t{pair.left} << 16 | pair.right;
      if (probe == key) {
        sum += pair.value;
        break;
      }
      if (probe < key)
        low = middle + 1;
      else
        high = middle;
    }
  }
  // Scaled to 1/64 pixel and taken to the nearest pixel, halves upward.
  *kx = ((sum * InstanceMetrics.x_scale) / 65536 + 32) & ~int64_t{63};
  *ky = ((int64_t{0} * InstanceMetrics.y_scale) / 65536 + 32) & ~int64_t{63};
}

TT_Error RenderString() {
  // The string drawn is the engine's output when it substitutes: it may be
  // longer than the 128 glyphs the program's own arrays hold, so it is
  // drawn from the engine's arrays.
  TT_GSUB_String output{};
  const TT_UShort* string = GlyphString;
  uint32_t length = static_cast<uint32_t>(GlyphStringLength);
  bool substituted = false;
  if (GsubInUse && GsubApply) {
    TT_GSUB_String input{};
    input.length = static_cast<TT_ULong>(GlyphStringLength);
    input.pos = 0;
    input.allocated = kMaxGlyphs;
    input.string = GlyphString;
    input.properties = PropertyString;
    const TT_Error error = TT_GSUB_Apply_String(&GsubTable, &input, &output);
    if (error != 0 && error != TT_Err_GSUB_No_Substitution) return error;
    substituted = true;
    string = output.string;
    length = output.string != nullptr ? output.length : 0;
  }
  const auto release = [&] {
    if (!substituted) return;
    std::free(output.string);
    std::free(output.properties);
    output.string = output.properties = nullptr;
  };

  SbitUsed = false;
  TT_Big_Glyph_Metrics m;

  // Measure: the box always holds the pen's starting point. Marks take no room.
  int64_t x = 0, y = 0, left = 0, right = 0, bottom = 0, top = 0, kx = 0, ky = 0;
  TT_UShort property = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const TT_UShort g = string[i];
    if (LoadStringGlyph(g, Hinting) != 0) {
      ++FailCount;
      continue;
    }
    LoadedMetrics(&m);
    if (KerningAvailable && KerningOn) GetKerning(string, i, &kx, &ky);
    left = std::min(left, x + m.bbox.xMin + kx);
    right = std::max(right, x + m.bbox.xMax + kx);
    bottom = std::min(bottom, y + m.bbox.yMin + ky);
    top = std::max(top, y + m.bbox.yMax + ky);
    if (GdefPresent) {
      const TT_Error error = TT_GDEF_Get_Glyph_Property(GdefRecord, g, &property);
      if (error != 0) {
        release();
        return error;
      }
    }
    if ((property & TT_GDEF_Mark) == 0) {
      if (Vertical)
        y += (m.vertAdvance & ~63) + ky;
      else
        x += (m.horiAdvance & ~63) + kx;
    }
  }

  const int64_t w = CeilPixels(right) - FloorPixels(left);
  const int64_t h = CeilPixels(top) - FloorPixels(bottom);
  const int64_t x0 = (Surface.width - w) / 2;
  const int64_t y0 = (Surface.rows - h) / 2;
  x = RightToLeft && !Vertical ? x0 + w : x0;
  y = Vertical && !RightToLeft ? y0 + h : y0;

  // Draw, in whole pixels.
  kx = ky = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const TT_UShort g = string[i];
    if (LoadStringGlyph(g, Hinting) != 0) continue;
    LoadedMetrics(&m);
    if (KerningAvailable && KerningOn) GetKerning(string, i, &kx, &ky);
    property = 0;
    if (GdefPresent) TT_GDEF_Get_Glyph_Property(GdefRecord, g, &property);
    const bool mark = (property & TT_GDEF_Mark) != 0;
    if (!mark) {
      if (Vertical)
        y += RightToLeft ? m.vertAdvance / 64 : -(ky / 64);
      else
        x += RightToLeft ? -(m.horiAdvance / 64) : kx / 64;
    }
    DrawLoadedGlyph(m, x, y);
    if (!mark) {
      if (Vertical)
        y += RightToLeft ? ky / 64 : -(m.vertAdvance / 64);
      else
        x += RightToLeft ? -(kx / 64) : m.horiAdvance / 64;
    }
  }
  release();
  return 0;
}

// The status line must fit its 128 bytes; a long file name is cut from its
// end so that the settings always stay readable.
void FormatStatusLine() {
  const char* hinting = Hinting ? "on" : "off";
  const char* kerning_label = KerningAvailable ? "  kerning: " : "";
  const char* kerning = KerningAvailable ? (KerningOn ? "on" : "off") : "";
  const char* sbit_label = SbitUsed ? "  sbit: " : "";
  const char* sbit = SbitUsed ? (SbitOn ? "on" : "off") : "";
  const char* gsub_label = GsubInUse ? "  GSUB: " : "";
  const char* gsub = GsubInUse ? (GsubApply ? "on" : "off") : "";
  const int fields = std::snprintf(nullptr, 0, kStatusFormat, "", PointSize, hinting, kerning_label, kerning,
                                   sbit_label, sbit, gsub_label, gsub);
  const int room = StatusTextSize - 1 - fields;
  char name[StatusTextSize];
  std::snprintf(name, sizeof name, "%.*s", room > 0 ? room : 0, BaseName(FontFileName));
  FormatStatus(StatusText, kStatusFormat, name, PointSize, hinting, kerning_label, kerning, sbit_label, sbit,
               gsub_label, gsub);
}

bool HandleEvent(const Event& event) {
  switch (event.kind) {
    case QuitRequest:
      return false;
    case PlainKey:
      switch (event.value) {
        case 'h':
          Hinting = !Hinting;
          break;
        case 'K':
          KerningOn = !KerningOn;
          break;
        case 'B':
          SbitOn = !SbitOn;
          break;
        case 'G':
          GsubApply = !GsubApply;
          break;
        default:
          break;
      }
      return true;
    case SizeStep:
      PointSize = HoldWithin(PointSize, event.value, kMinSize, kMaxSize);
      return true;
    default:
      return true;
  }
}

int RunViewer() {
  for (;;) {
    ClearSurface();
    const TT_Error error = RenderString();
    if (error != 0) Fatal(kRenderError, Code(error));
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

}  // namespace featureline
