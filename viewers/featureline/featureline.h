// featureline: one line of text shaped through a font's GSUB features, with
// kerning, embedded bitmaps, vertical and right-to-left layout and Arabic
// joining forms.
//
// The program is plain process-wide state and free functions. They are
// declared here so that the tests and the benchmark can drive the set-up and
// RenderString without the key loop; featureline_main.cpp is the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "glyphcore/glyphcore.h"

namespace featureline {

constexpr int kMaxGlyphs = 128;

// One -f option: the text as typed (messages quote it) and its tag.
struct FeatureEntry {
  std::string text;
  uint32_t tag;
};

// Settings shared with the other display programs.
extern int32_t PointSize;
extern int32_t Resolution;
extern bool GrayRendering;
extern bool Hinting;
extern int32_t FailCount;
extern char StatusText[StatusTextSize];
extern int32_t AppliedSize;

// The command line.
extern int32_t CollectionIndex;
extern std::vector<FeatureEntry> FeatureList;
extern std::vector<TT_UShort> FeatureIndices;
extern uint32_t ScriptTag;
extern uint32_t LanguageTag;
extern std::string ScriptText;
extern std::string LanguageText;
extern bool Utf8Input;
extern bool Vertical;
extern bool RightToLeft;
extern const char* TextArgument;  // the third operand, or null

// The selection made in the font.
extern TT_UShort ScriptIndex;
extern TT_UShort LanguageIndex;
extern TT_UShort RequiredFeature;
extern bool DefaultLanguage;

// What the font offers and what the keys switch.
extern bool KerningAvailable;
extern bool KerningOn;
extern bool SbitOn;
extern bool GsubApply;
extern bool SbitUsed;
extern bool GdefPresent;
extern bool GsubInUse;
extern bool SbitLoaded;

// Engine objects.
extern TT_Engine Engine;
extern TT_Face Face;
extern TT_Instance Instance;
extern TT_Glyph Glyph;
extern TT_CharMap CharMap;
extern TT_Face_Properties FaceProperties;
extern TT_Instance_Metrics InstanceMetrics;
extern TT_SBit_Image* SbitImage;
extern TT_Kerning Kerning;
extern TT_GDEF GdefTable;
extern TT_GDEF* GdefRecord;  // &GdefTable, or null when the font has no classes
extern TT_GSUB GsubTable;

// The text and its glyphs. GlyphString is preceded by one slot that always
// holds 0: the left neighbour of the first glyph when kerning.
extern char SampleText[kMaxGlyphs + 1];
extern TT_UShort CodeString[kMaxGlyphs];
extern TT_UShort GlyphStore[kMaxGlyphs + 1];
extern TT_UShort* const GlyphString;
extern int32_t GlyphStringLength;
extern TT_UShort PropertyString[kMaxGlyphs];

// The first character in bits 31..24; positions past the end count as spaces.
uint32_t MakeTag(const char* text);

// Reads the options and operands; prints the usage text and ends with
// status 1 when they are wrong. Returns the font name operand.
const char* ReadCommandLine(int argc, char** argv);
// Engine, extensions, font, kerning, character map, GDEF, GSUB and the
// feature selection: everything before the graphics mode.
void SetUpFont(const char* font_name);
// Graphics mode, Surface and size.
void SetUpScreen();
// The text from the operand or standard input, its glyphs and joining
// properties.
void SetUpText();
// All of the above in order: the program up to its key loop.
void StartUp(int argc, char** argv);

void SelectUnicodeCharMap();
void ResetSize(int32_t size);
void TextToGlyphs(const char* text);
void Utf8ToGlyphs(const char* text);
// Reads one line of at most kMaxGlyphs characters into SampleText, a byte at
// a time, so that nothing after it is taken from the input.
void ReadStandardInput();
TT_Error LoadStringGlyph(TT_UShort index, bool hinting);
// The kerning between string[position - 1] (0 for the first position) and
// string[position], rounded to whole pixels, in 26.6.
void GetKerning(const TT_UShort* string, uint32_t position, int64_t* kx, int64_t* ky);
// Substitutes, measures, centres and draws the string into the Surface.
// 0, or the engine's code.
TT_Error RenderString();
void FormatStatusLine();
bool HandleEvent(const Event& event);
TT_UShort ChooseAlternate(TT_ULong pos, TT_UShort glyph, TT_UShort num_alternates, TT_UShort* alternates,
                          void* data);

// The key loop and the final lines; returns the exit status.
int RunViewer();

}  // namespace featureline
