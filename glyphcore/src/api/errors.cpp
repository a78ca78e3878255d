// The engine's error codes and their messages, for every caller and tool.
#include <glyphcore/glyphcore.h>

namespace {

// Pairs one error code with its fixed text. Every text is a string literal with static storage, so
// the pointer handed out by TT_Error_String stays valid for the whole run and must never be freed.
struct Message {
  TT_Error code;
  const char* text;
};

// Lookup is a linear search that stops at the first match, so entry order affects only speed. If a
// code appeared twice, only its first text would ever be returned. Any code missing from this
// table reaches callers as the generic text, so each new TT_Error value needs an entry here.
// Because the table is constexpr, it needs no start-up code, and messages can be looked up at any
// time, even before an engine exists.
constexpr Message kMessages[] = {
    {TT_Err_Ok, "no error"},
    {TT_Err_Invalid_Handle, "invalid handle"},
    {TT_Err_Invalid_Argument, "invalid argument"},
    {TT_Err_Unknown_File_Format, "unknown file format"},
    {TT_Err_Invalid_Glyph_Index, "invalid glyph index"},
    {TT_Err_Invalid_Face_Index, "invalid font index in collection"},
    {TT_Err_No_Glyph_Bitmap, "no embedded bitmap for this glyph"},
    {TT_Err_Invalid_CharMap_Index, "invalid character map index"},
    {TT_Err_Could_Not_Open_File, "could not open file"},
    {TT_Err_File_Read_Error, "file read error"},
    {TT_Err_Table_Missing, "table missing"},
    {TT_Err_Required_Table_Missing, "required table missing"},
    {TT_Err_Damaged_Table, "damaged table"},
    {TT_Err_Damaged_Glyph, "damaged glyph data"},
    {TT_Err_Composite_Too_Deep, "composite glyph nested too deep or including itself"},
    {TT_Err_Invalid_Size, "invalid character size"},
    {TT_Err_Invalid_Outline, "invalid outline"},
    {TT_Err_Invalid_Target, "invalid raster target"},
    {TT_Err_Out_Of_Memory, "out of memory"},
    {TT_Err_Raster_Overflow, "outline too complex for the scan converter"},
    {TT_Err_No_Strike, "no embedded bitmap strike for this size"},
    {TT_Err_Extension_Not_Initialized, "engine extension not initialized"},
    {TT_Err_Unsupported_CharMap_Format, "unsupported character map format"},
    {TT_Err_Mismatched_Handles, "instance and glyph belong to different faces"},
    {TT_Err_Composite_Too_Large, "composite glyph with too many components or points"},
    {TT_Err_Damaged_Strike, "embedded bitmap strike with a damaged index"},
    {TT_Err_Damaged_Bitmap, "damaged embedded bitmap data"},
    {TT_Err_Unsupported_Bitmap_Format, "unsupported embedded bitmap image format"},
    {TT_Err_No_PS_Name, "no PostScript name for this glyph"},
    {TT_Err_Damaged_PS_Name, "glyph name outside the 'post' table"},
    {TT_Err_Invalid_Kerning_Index, "invalid kerning subtable number"},
    {TT_Err_Damaged_Kerning, "damaged kerning subtable"},
    {TT_Err_GSUB_Script_Not_Found, "script not found"},
    {TT_Err_GSUB_Language_Not_Found, "language system not found"},
    {TT_Err_Hint_Invalid_Opcode, "hinting: unknown instruction without a definition"},
    {TT_Err_Hint_Stack_Underflow, "hinting: stack underflow"},
    {TT_Err_Hint_Stack_Overflow, "hinting: stack overflow"},
    {TT_Err_Hint_Jump_Out_Of_Program, "hinting: jump out of the program"},
    {TT_Err_Hint_Undefined_Function, "hinting: call of an undefined function"},
    {TT_Err_Hint_Function_Out_Of_Range, "hinting: function number out of range"},
    {TT_Err_Hint_Too_Many_IDEFs, "hinting: too many instruction definitions"},
    {TT_Err_Hint_Call_Too_Deep, "hinting: function calls nested too deep"},
    {TT_Err_Hint_Division_By_Zero, "hinting: division by zero"},
    {TT_Err_Hint_Point_Out_Of_Range, "hinting: point out of range"},
    {TT_Err_Hint_Contour_Out_Of_Range, "hinting: contour out of range"},
    {TT_Err_Hint_Zone_Out_Of_Range, "hinting: zone out of range"},
    {TT_Err_Hint_Storage_Out_Of_Range, "hinting: storage index out of range"},
    {TT_Err_Hint_CVT_Out_Of_Range, "hinting: control value index out of range"},
    {TT_Err_Hint_Budget_Exhausted, "hinting: instruction budget exhausted"},
    {TT_Err_Hint_Truncated_Program, "hinting: program ends inside an instruction"},
    {TT_Err_Hint_Unmatched_Block, "hinting: IF or definition without its end"},
    {TT_Err_Hint_ENDF_Outside_Function, "hinting: ENDF outside a function"},
    {TT_Err_Hint_Misplaced_Definition, "hinting: definition outside the font and size programs"},
    {TT_Err_Hint_Invalid_Argument, "hinting: invalid instruction argument"},
    {TT_Err_GSUB_No_Substitution, "no substitution applied"},
    {TT_Err_GSUB_Feature_Not_Found, "feature not found"},
    {TT_Err_GSUB_Invalid_Index, "script, language system or feature index out of range"},
    {TT_Err_GSUB_Nesting_Too_Deep, "contextual lookups nested too deep"},
    {TT_Err_GSUB_Too_Many_Steps, "substitution took too many steps"},
    {TT_Err_GSUB_String_Too_Long, "glyph string too long"},
    {TT_Err_GDEF_Classes_Present, "the font already has glyph classes"},
    {TT_Err_GDEF_Invalid_Class_Definition, "glyphs not ascending or past the glyph count"},
    {TT_Err_GDEF_Other_Face, "GDEF table of another face"},
};

}  // namespace

// Needs no engine or handle and allocates nothing. Its cost grows with the table's length, since
// each entry is compared in turn until one matches.
const char* TT_Error_String(TT_Error error) {
  // The first entry whose code equals error supplies the text. For example, TT_Err_Out_Of_Memory
  // returns "out of memory".
  for (const Message& m : kMessages)
    if (m.code == error) return m.text;
  // Any value not listed, whether negative or out of range, gets this text rather than a null
  // pointer, so callers can print the result without checking it.
  return "unknown error";
}
