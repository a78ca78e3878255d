// Arabic joining forms and glyph classes for featureline (and glyphprobe's
// gsub -A): each character's joining type, the property word of each
// position that tells the engine which of the isol/init/medi/fina features
// may act there, and mark classes for fonts without a GDEF table.
#pragma once

#include <glyphcore/glyphcore.h>

#include <cstdint>

enum JoiningKind : int {
  RightJoining = 0,  // joins the preceding character only
  LeftJoining = 1,   // joins the following character only
  DualJoining = 2,
  JoinCausing = 3,
  NonJoining = 4,
  Transparent = 5,   // skipped when the neighbours are looked for
};

// Property words: all four low bits set except the one of the form's
// feature mask ("isol" 1, "fina" 2, "init" 4, "medi" 8).
enum : uint16_t {
  IsolatedForm = 0x000E,
  FinalForm = 0x000D,
  InitialForm = 0x000B,
  MedialForm = 0x0007,
};

// The joining type of U+0620..U+06FF; every other character is non-joining.
int JoiningTableType(uint16_t code);

// The joining type of the character at position (direction 0), or of the
// nearest non-transparent one before (-1) or after (+1) it.
int JoiningType(const uint16_t* codes, uint16_t position, uint16_t length, int direction);

// ORs each position's form word into properties. 7 when an array is
// missing or the length is 0 (nothing written), else 0.
int AssignJoiningProperties(const uint16_t* codes, uint16_t* properties, int32_t length);

// One glyph class entry: (character, glyph index, class), class 1 base or
// 3 mark.
struct ClassEntry {
  uint16_t character;
  uint16_t glyph;
  uint16_t glyph_class;
};

// Sort order of class entries by glyph index, for qsort.
int CompareByGlyph(const void* a, const void* b);

// Builds a glyph class definition into *place from the Arabic characters the
// map covers: transparent characters become marks, the others bases. When
// the map covers none, *place is set to null. 7 when place is missing.
int BuildArabicClasses(TT_CharMap map, uint16_t glyph_count, TT_GDEF** place);
