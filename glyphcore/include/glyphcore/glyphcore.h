// glyphcore: Quillmark's TrueType engine, public interface.
//
// Every call returns a TT_Error: 0 on success, else one of the codes below.
// Handles are one word, made through an out-parameter and passed by value;
// a handle that was never made, or whose object has been released, gives
// TT_Err_Invalid_Handle instead of undefined behaviour.
//
// Units: positions, sizes and metrics are 26.6 fixed point (1/64 pixel)
// unless a field says font units; matrices and scales are 16.16.
#pragma once

#include <cstddef>
#include <cstdint>

using TT_Error = int32_t;
using TT_F26Dot6 = int32_t;  // 1/64 pixel
using TT_Pos = int32_t;      // a coordinate in 26.6 (or font units, where said)
using TT_Fixed = int32_t;    // 16.16
using TT_UShort = uint16_t;
using TT_Short = int16_t;
using TT_Long = int32_t;
using TT_ULong = uint32_t;

// ---------------------------------------------------------------------------
// Error codes. The numbers are part of the interface: programs test 8, 6,
// 0x0A and 0x1002 by value.
enum TT_Error_Code : TT_Error {
  TT_Err_Ok = 0x0000,
  TT_Err_Invalid_Handle = 0x0001,        // handle never made, or already released
  TT_Err_Invalid_Argument = 0x0002,      // a null pointer or an out-of-range value
  TT_Err_Unknown_File_Format = 0x0003,   // not a TrueType font or collection
  TT_Err_Invalid_Glyph_Index = 0x0004,   // glyph index not below the glyph count
  TT_Err_Invalid_Face_Index = 0x0005,    // collection index not below the font count
  TT_Err_No_Glyph_Bitmap = 0x0006,       // the strike has no embedded bitmap for the glyph
  TT_Err_Invalid_CharMap_Index = 0x0007, // character-map index not below the map count
  TT_Err_Could_Not_Open_File = 0x0008,   // the file cannot be opened
  TT_Err_File_Read_Error = 0x0009,       // the file opened but could not be read
  TT_Err_Table_Missing = 0x000A,         // the font has no such table
  TT_Err_Required_Table_Missing = 0x000B,// a table the font needs is absent
  TT_Err_Damaged_Table = 0x000C,         // a table is too short or its values are inconsistent
  TT_Err_Damaged_Glyph = 0x000D,         // glyph data is inconsistent (points, contours, flags)
  TT_Err_Composite_Too_Deep = 0x000E,    // composite nesting too deep, or a composite includes itself
  TT_Err_Invalid_Size = 0x000F,          // a size that gives 0 ppem or overflows 26.6 arithmetic
  TT_Err_Invalid_Outline = 0x0010,       // an outline record with inconsistent counts or arrays
  TT_Err_Invalid_Target = 0x0011,        // a raster target with inconsistent fields
  TT_Err_Out_Of_Memory = 0x0012,
  TT_Err_Raster_Overflow = 0x0013,       // the scan converter's work area cannot hold the outline
  TT_Err_No_Strike = 0x0014,             // no embedded-bitmap strike fits the size
  TT_Err_Extension_Not_Initialized = 0x0015,
  TT_Err_Unsupported_CharMap_Format = 0x0016, // a character map of a format the engine does not read
  TT_Err_Mismatched_Handles = 0x0017,    // an instance and a glyph of different faces
  TT_Err_Composite_Too_Large = 0x0018,   // a composite with more components than the engine takes
  // 0x0020..0x003F: embedded bitmaps, PostScript names, kerning.
  TT_Err_Damaged_Strike = 0x0020,        // a strike's index is damaged: none of its bitmaps is read
  TT_Err_Damaged_Bitmap = 0x0021,        // one glyph's embedded bitmap data is damaged
  TT_Err_Unsupported_Bitmap_Format = 0x0022, // an embedded bitmap image format the engine does not read
  TT_Err_No_PS_Name = 0x0023,            // the font gives this glyph no PostScript name ('post' 3 or 4, ...)
  TT_Err_Damaged_PS_Name = 0x0024,       // a name index past the font's strings, or a string past the table
  TT_Err_Invalid_Kerning_Index = 0x0025, // kerning subtable number not below the subtable count
  TT_Err_Damaged_Kerning = 0x0026,       // a kerning subtable too short for what it announces
  // 0x0100..0x01FF: bytecode interpreter errors (hinting).
  TT_Err_Hint_Invalid_Opcode = 0x0100,      // an opcode the instruction set lacks and the font never defined
  TT_Err_Hint_Stack_Underflow = 0x0101,     // an instruction took more values than the stack held
  TT_Err_Hint_Stack_Overflow = 0x0102,      // more values than 'maxp' allows on the stack
  TT_Err_Hint_Jump_Out_Of_Program = 0x0103, // a jump outside its program or function, or into an instruction
  TT_Err_Hint_Undefined_Function = 0x0104,  // CALL or LOOPCALL of a function never defined
  TT_Err_Hint_Function_Out_Of_Range = 0x0105, // a function number not below the count in 'maxp'
  TT_Err_Hint_Too_Many_IDEFs = 0x0106,      // more instruction definitions than 'maxp' allows
  TT_Err_Hint_Call_Too_Deep = 0x0107,       // functions calling functions past the engine's depth
  TT_Err_Hint_Division_By_Zero = 0x0108,
  TT_Err_Hint_Point_Out_Of_Range = 0x0109,  // a point number not in its zone
  TT_Err_Hint_Contour_Out_Of_Range = 0x010A,
  TT_Err_Hint_Zone_Out_Of_Range = 0x010B,   // a zone number other than 0 (twilight) and 1 (glyph)
  TT_Err_Hint_Storage_Out_Of_Range = 0x010C,// a storage index not below the count in 'maxp'
  TT_Err_Hint_CVT_Out_Of_Range = 0x010D,    // a control value index not below the 'cvt ' entries
  TT_Err_Hint_Budget_Exhausted = 0x010E,    // a program ran more instructions than the engine allows
  TT_Err_Hint_Truncated_Program = 0x010F,   // push data or a count running past the program's end
  TT_Err_Hint_Unmatched_Block = 0x0110,     // IF without EIF, or FDEF/IDEF without ENDF, where needed
  TT_Err_Hint_ENDF_Outside_Function = 0x0111,
  TT_Err_Hint_Misplaced_Definition = 0x0112,// FDEF or IDEF in a glyph program, or inside another
  TT_Err_Hint_Invalid_Argument = 0x0113,    // a value an instruction cannot take (a SDS shift past 6, ...)
  // 0x1000..0x10FF: GDEF and GSUB; 0x1002 from TT_GSUB_Apply_String counts as success.
  TT_Err_GSUB_Script_Not_Found = 0x1000,
  TT_Err_GSUB_Language_Not_Found = 0x1001,
  TT_Err_GSUB_No_Substitution = 0x1002,
  TT_Err_GSUB_Feature_Not_Found = 0x1003,
  TT_Err_GSUB_Invalid_Index = 0x1004,        // a script, language or feature index past its list
  TT_Err_GSUB_Nesting_Too_Deep = 0x1005,     // contextual lookups nested too deep (or calling each other)
  TT_Err_GSUB_Too_Many_Steps = 0x1006,       // the application went past its step budget
  TT_Err_GSUB_String_Too_Long = 0x1007,      // the input, or the output made from it, is too long
  TT_Err_GDEF_Classes_Present = 0x1008,      // the font's GDEF has glyph classes: none are built
  TT_Err_GDEF_Invalid_Class_Definition = 0x1009, // glyphs not ascending, or not below the glyph count
  TT_Err_GDEF_Other_Face = 0x100A,           // a GDEF record of another face than the GSUB's
};

// Text for an error code ("unknown error" for a code not in the list).
const char* TT_Error_String(TT_Error error);

// ---------------------------------------------------------------------------
// Handles.
struct TT_Engine { uintptr_t z; };
struct TT_Face { uintptr_t z; };
struct TT_Instance { uintptr_t z; };
struct TT_Glyph { uintptr_t z; };
struct TT_CharMap { uintptr_t z; };

// ---------------------------------------------------------------------------
// The raster record shared by the engine, the display frame and the programs.
// direction 1: line 0 is the bottom line (lines stored bottom-up); any other
// value: line 0 is the top line. A 1-bit raster holds 8 pixels a byte, most
// significant bit leftmost; an 8-bit raster a byte a pixel.
struct RasterTarget {
  int32_t rows;
  int32_t pitch;
  int32_t width;
  int32_t direction;
  void* bits;
  int32_t size;
};

struct TT_Vector {
  TT_Pos x;
  TT_Pos y;
};

struct TT_BBox {
  TT_Pos xMin;
  TT_Pos yMin;
  TT_Pos xMax;
  TT_Pos yMax;
};

struct TT_Matrix {  // maps (x, y) to (xx*x + xy*y, yx*x + yy*y), 16.16
  TT_Fixed xx, xy;
  TT_Fixed yx, yy;
};

// Drop-out control modes for the outline's dropout_mode (the SCANTYPE modes).
enum : uint8_t {
  TT_Dropout_None = 0,       // pixel-centre rule only
  TT_Dropout_Simple = 1,     // fill drop-outs, including stubs
  TT_Dropout_Smart = 2,      // fill drop-outs, nearest pixel, including stubs
  TT_Dropout_Simple_NoStubs = 5,
  TT_Dropout_Smart_NoStubs = 6,
};

// Point flags in TT_Outline::flags.
enum : uint8_t {
  TT_Flag_On_Curve = 0x01,
};

// An outline: contours of points in 26.6. A glyph's outline record refers to
// the glyph's own arrays (owner false): editing it changes what the glyph
// renders. TT_New_Outline makes one that owns its arrays.
struct TT_Outline {
  int16_t n_contours;
  uint16_t n_points;
  TT_Vector* points;
  uint8_t* flags;       // bit 0: on curve
  uint16_t* contours;   // index of each contour's last point
  bool owner;
  bool high_precision;
  bool second_pass;     // drop-out control pass
  uint8_t dropout_mode; // one of the TT_Dropout_ values
};

// ---------------------------------------------------------------------------
// Face properties: counts, with the 'head', 'hhea', 'OS/2' and 'post' header
// values (font units).
struct TT_Header {
  TT_Fixed table_version;
  TT_Fixed font_revision;
  uint32_t checksum_adjust;
  uint32_t magic_number;
  uint16_t flags;
  uint16_t units_per_em;
  int16_t xMin, yMin, xMax, yMax;
  uint16_t mac_style;
  uint16_t lowest_rec_ppem;
  int16_t font_direction;
  int16_t index_to_loc_format;
  int16_t glyph_data_format;
};

struct TT_Horizontal_Header {
  TT_Fixed version;
  int16_t ascender;
  int16_t descender;
  int16_t line_gap;
  uint16_t advance_width_max;
  int16_t min_left_side_bearing;
  int16_t min_right_side_bearing;
  int16_t x_max_extent;
  int16_t caret_slope_rise;
  int16_t caret_slope_run;
  int16_t caret_offset;
  int16_t metric_data_format;
  uint16_t number_of_hmetrics;
};

struct TT_Vertical_Header {  // 'vhea'; present false when the font has none
  bool present;
  TT_Fixed version;
  int16_t ascender;
  int16_t descender;
  int16_t line_gap;
  uint16_t advance_height_max;
  int16_t min_top_side_bearing;
  int16_t min_bottom_side_bearing;
  int16_t y_max_extent;
  uint16_t number_of_vmetrics;
};

struct TT_OS2 {  // present false when the font has no 'OS/2' table
  bool present;
  uint16_t version;
  int16_t x_avg_char_width;
  uint16_t weight_class;
  uint16_t width_class;
  uint16_t fs_type;
  int16_t y_subscript_x_size, y_subscript_y_size, y_subscript_x_offset, y_subscript_y_offset;
  int16_t y_superscript_x_size, y_superscript_y_size, y_superscript_x_offset, y_superscript_y_offset;
  int16_t y_strikeout_size, y_strikeout_position;
  int16_t family_class;
  uint8_t panose[10];
  uint32_t unicode_range[4];
  char vend_id[4];
  uint16_t fs_selection;
  uint16_t first_char_index, last_char_index;
  int16_t typo_ascender, typo_descender, typo_line_gap;
  uint16_t win_ascent, win_descent;
  uint32_t code_page_range[2];
  int16_t x_height, cap_height;
  uint16_t default_char, break_char, max_context;
};

struct TT_Postscript {  // the 'post' header; present false when absent
  bool present;
  TT_Fixed format_type;
  TT_Fixed italic_angle;
  int16_t underline_position;
  int16_t underline_thickness;
  uint32_t is_fixed_pitch;
  uint32_t min_mem_type42, max_mem_type42, min_mem_type1, max_mem_type1;
};

struct TT_Face_Properties {
  uint16_t num_glyphs;
  uint16_t max_points;
  uint16_t max_contours;
  uint16_t num_charmaps;
  uint32_t num_faces;  // fonts in the file: 1, or the collection's count
  TT_Header header;
  TT_Horizontal_Header horizontal;
  TT_Vertical_Header vertical;
  TT_OS2 os2;
  TT_Postscript postscript;
  uint16_t num_tables;  // entries of the table directory (TT_Get_Face_Table_Tag)
};

struct TT_Instance_Metrics {
  TT_F26Dot6 pointsize;  // points in 26.6
  uint16_t x_ppem;
  uint16_t y_ppem;
  TT_Fixed x_scale;  // font units to 1/64 pixel, 16.16
  TT_Fixed y_scale;
  uint16_t x_resolution;
  uint16_t y_resolution;
};

struct TT_Glyph_Metrics {
  TT_BBox bbox;  // left, bottom, right, top
  TT_Pos bearingX;
  TT_Pos bearingY;
  TT_Pos advance;
};

// Fourteen words: 0-3 the box, 4-5 horizontal bearing x and y, 6-7 vertical
// bearing x and y, 8 horizontal advance, 9 vertical advance, 10-11 the
// unrounded (linear) horizontal and vertical advances, 12-13 ours.
struct TT_Big_Glyph_Metrics {
  TT_BBox bbox;
  TT_Pos horiBearingX;
  TT_Pos horiBearingY;
  TT_Pos vertBearingX;
  TT_Pos vertBearingY;
  TT_Pos horiAdvance;
  TT_Pos vertAdvance;
  TT_Pos linearHoriAdvance;
  TT_Pos linearVertAdvance;
  TT_Pos reserved[2];
};
static_assert(sizeof(TT_Big_Glyph_Metrics) == 14 * sizeof(int32_t));

// Load flags for TT_Load_Glyph.
enum : int32_t {
  TTLOAD_SCALE_GLYPH = 1,
  TTLOAD_HINT_GLYPH = 2,
  TTLOAD_DEFAULT = 3,
};

// ---------------------------------------------------------------------------
// Engine.
TT_Error TT_Init_Quillmark(TT_Engine* engine);
// Releases every face, instance, glyph and outline still open.
TT_Error TT_Done_Quillmark(TT_Engine engine);
// The five bytes that pixmaps receive for coverage 0 (none) to 4 (full).
TT_Error TT_Set_Raster_Gray_Palette(TT_Engine engine, const uint8_t* palette);

// Faces.
TT_Error TT_Open_Face(TT_Engine engine, const char* path, TT_Face* face);
TT_Error TT_Open_Collection(TT_Engine engine, const char* path, TT_ULong index, TT_Face* face);
TT_Error TT_Get_Face_Properties(TT_Face face, TT_Face_Properties* properties);
// Closing a face ends its instances and glyphs.
TT_Error TT_Close_Face(TT_Face face);
// Opens font `index` of a font or collection held in memory. The engine
// reads the bytes in place: they must stay unchanged until the face is
// closed.
TT_Error TT_Open_Memory_Face(TT_Engine engine, const void* data, TT_ULong size, TT_ULong index,
                             TT_Face* face);
// The tag and length of entry `index` of the face's table directory, in the
// font's order.
TT_Error TT_Get_Face_Table_Tag(TT_Face face, TT_UShort index, TT_ULong* tag, TT_ULong* length);

// Instances.
TT_Error TT_New_Instance(TT_Face face, TT_Instance* instance);
TT_Error TT_Set_Instance_Resolutions(TT_Instance instance, TT_UShort xdpi, TT_UShort ydpi);
TT_Error TT_Set_Instance_CharSize(TT_Instance instance, TT_F26Dot6 charsize);
TT_Error TT_Get_Instance_Metrics(TT_Instance instance, TT_Instance_Metrics* metrics);
TT_Error TT_Set_Instance_Transform_Flags(TT_Instance instance, int32_t rotated, int32_t stretched);
TT_Error TT_Done_Instance(TT_Instance instance);

// Character maps.
TT_Error TT_Get_CharMap_ID(TT_Face face, TT_UShort index, TT_UShort* platform, TT_UShort* encoding);
TT_Error TT_Get_CharMap(TT_Face face, TT_UShort index, TT_CharMap* map);
// The glyph a 16-bit code maps to; 0 when none (or on any error).
TT_UShort TT_Char_Index(TT_CharMap map, TT_UShort code);

// Glyphs.
TT_Error TT_New_Glyph(TT_Face face, TT_Glyph* glyph);
TT_Error TT_Done_Glyph(TT_Glyph glyph);
TT_Error TT_Load_Glyph(TT_Instance instance, TT_Glyph glyph, TT_UShort index, int32_t flags);
TT_Error TT_Get_Glyph_Metrics(TT_Glyph glyph, TT_Glyph_Metrics* metrics);
TT_Error TT_Get_Glyph_Big_Metrics(TT_Glyph glyph, TT_Big_Glyph_Metrics* metrics);
TT_Error TT_Get_Glyph_Outline(TT_Glyph glyph, TT_Outline* outline);
// Draw the loaded glyph with its origin at (x, y), in 26.6, of the target.
TT_Error TT_Get_Glyph_Bitmap(TT_Glyph glyph, const RasterTarget* target, TT_F26Dot6 x, TT_F26Dot6 y);
TT_Error TT_Get_Glyph_Pixmap(TT_Glyph glyph, const RasterTarget* target, TT_F26Dot6 x, TT_F26Dot6 y);

// Outlines.
TT_Error TT_New_Outline(TT_UShort n_points, TT_Short n_contours, TT_Outline* outline);
TT_Error TT_Done_Outline(TT_Outline* outline);
TT_Error TT_Copy_Outline(const TT_Outline* source, TT_Outline* target);
TT_Error TT_Translate_Outline(TT_Outline* outline, TT_F26Dot6 dx, TT_F26Dot6 dy);
TT_Error TT_Transform_Outline(TT_Outline* outline, const TT_Matrix* matrix);
TT_Error TT_Get_Outline_BBox(const TT_Outline* outline, TT_BBox* bbox);
TT_Error TT_Get_Outline_Bitmap(TT_Engine engine, const TT_Outline* outline, const RasterTarget* target);
TT_Error TT_Get_Outline_Pixmap(TT_Engine engine, const TT_Outline* outline, const RasterTarget* target);

// ---------------------------------------------------------------------------
// Hinting diagnostics: what the bytecode interpreter did in a glyph's last
// hinted load, and a step-by-step trace for those who debug a font's hints.
enum : int32_t {
  TT_Hint_Program_Font = 0,     // 'fpgm'
  TT_Hint_Program_CVT = 1,      // 'prep'
  TT_Hint_Program_Glyph = 2,    // a glyph's own instructions (or a component's)
};

struct TT_Hint_Step {
  int32_t program;   // TT_Hint_Program_...
  uint32_t offset;   // byte offset of the instruction in its program
  uint8_t opcode;
  uint32_t depth;    // values on the stack before it runs
  uint32_t glyph;    // the glyph whose program runs (0 for 'fpgm' and 'prep')
};

using TT_Hint_Trace_Function = void (*)(const TT_Hint_Step* step, void* data);

struct TT_Hint_Info {
  uint64_t executed;   // instructions run by the glyph's programs (components included)
  TT_Error error;      // what the hinted load returned: a hinting code (0x01xx) or any other, 0 when none
  bool hinted;         // the glyph's programs ran (false when the font forbids it at this size)
};

// Calls `function` before each instruction the face's interpreter runs, for
// 'fpgm' and 'prep' as well as glyph programs; a null function stops it.
TT_Error TT_Set_Hint_Trace(TT_Face face, TT_Hint_Trace_Function function, void* data);
TT_Error TT_Get_Glyph_Hint_Info(TT_Glyph glyph, TT_Hint_Info* info);
// The instruction's mnemonic ("MIRP[rp0,min,rnd,grey]" style names are not
// used: the bare name, such as "MIRP"); "?" for an opcode the set lacks.
const char* TT_Hint_Opcode_Name(uint8_t opcode);

// ---------------------------------------------------------------------------
// Extensions. Each TT_Init_..._Extension call readies its family for an
// engine and returns 0; the tables are read from a face when first asked
// for and belong to the face: pointers handed out below stay valid while
// the face is open.

// Embedded bitmaps ('EBLC'/'EBDT', or Apple's 'bloc'/'bdat').
struct TT_SBit_Line_Metrics {  // one direction of a strike, in pixels
  int8_t ascender;
  int8_t descender;
  uint8_t max_width;
  int8_t caret_slope_numerator;
  int8_t caret_slope_denominator;
  int8_t caret_offset;
  int8_t min_origin_sb;
  int8_t min_advance_sb;
  int8_t max_before_bl;
  int8_t min_after_bl;
};

struct TT_SBit_Range {  // one index subtable: glyphs first..last
  uint16_t first_glyph;
  uint16_t last_glyph;
  uint16_t index_format;
  uint16_t image_format;
};

struct TT_SBit_Strike {
  uint16_t x_ppem;
  uint16_t y_ppem;
  uint8_t bit_depth;  // 1, 2, 4 or 8
  uint8_t flags;      // 1 horizontal metrics, 2 vertical
  TT_SBit_Line_Metrics hori;
  TT_SBit_Line_Metrics vert;
  uint16_t start_glyph;
  uint16_t end_glyph;
  uint32_t num_ranges;
  const TT_SBit_Range* ranges;
};

struct TT_EBLC {
  TT_Fixed version;
  uint32_t num_strikes;
  const TT_SBit_Strike* strikes;
};

// A loaded embedded bitmap: always 1 bit a pixel (line 0 the top line, the
// form DrawMonoBitmap draws; the spare bits after each line's last pixel
// are clear), whatever the strike's depth, which bit_depth reports. A pixel
// of a 2-, 4- or 8-bit strike is set from half its range up. The image owns
// map.bits, valid until its next load; only images made by
// TT_New_SBit_Image are taken. Metrics are in 26.6; where the font gives
// only one direction (small metrics), the other is made from the strike's
// line metrics.
struct TT_SBit_Image {
  RasterTarget map;
  int32_t bit_depth;
  TT_Big_Glyph_Metrics metrics;
};

TT_Error TT_Init_SBit_Extension(TT_Engine engine);
// 0 and the strikes when the face has embedded bitmaps; TT_Err_Table_Missing
// when it has none.
TT_Error TT_Get_Face_Bitmaps(TT_Face face, TT_EBLC* table);
// 0 when a strike has exactly the instance's x and y pixels per em;
// TT_Err_No_Strike otherwise (TT_Err_Damaged_Strike, with the strike's
// record, when its index is damaged). A damaged strike is listed by
// TT_Get_Face_Bitmaps with no ranges.
TT_Error TT_Get_SBit_Strike(TT_Face face, TT_Instance instance, TT_SBit_Strike* strike);
TT_Error TT_New_SBit_Image(TT_SBit_Image** image);
TT_Error TT_Done_SBit_Image(TT_SBit_Image* image);
// 0 with the glyph's bitmap and metrics; TT_Err_No_Glyph_Bitmap (6) when the
// strike has no bitmap for the glyph; TT_Err_No_Strike when no strike has
// the instance's pixels per em; TT_Err_Damaged_Strike when that strike's
// index is damaged; TT_Err_Damaged_Bitmap and the composite codes for one
// glyph's bad data. A failed load leaves the image empty (0 rows).
TT_Error TT_Load_Glyph_Bitmap(TT_Face face, TT_Instance instance, TT_UShort glyph_index, TT_SBit_Image* image);

// PostScript glyph names ('post').
struct TT_Post {
  TT_Fixed format;
  uint16_t num_glyphs;  // glyphs the table names
  bool loaded;
};

TT_Error TT_Init_Post_Extension(TT_Engine engine);
// 0 for any 'post' format (3 and 4 name no glyph); TT_Err_Table_Missing or
// TT_Err_Damaged_Table otherwise. TT_Get_PS_Name loads the names itself
// when this was not called.
TT_Error TT_Load_PS_Names(TT_Face face, TT_Post* post);
// The glyph's name, valid while the face is open. On any error *name is set
// to an empty string, never left dangling: TT_Err_No_PS_Name when the table
// names no glyph (formats 3, 4) or not this one, TT_Err_Damaged_PS_Name
// when its name lies outside the table.
TT_Error TT_Get_PS_Name(TT_Face face, TT_UShort index, const char** name);

// Kerning ('kern'). Version 0 (Windows) and 1.0 (Apple) headers; coverage is
// reported with the Windows meaning: bit 0 horizontal, bit 1 minimum,
// bit 2 cross-stream, bit 3 override.
struct TT_Kern_0_Pair {
  TT_UShort left;
  TT_UShort right;
  TT_Short value;  // font units
};

struct TT_Kern_0 {
  TT_UShort nPairs;
  TT_UShort searchRange;
  TT_UShort entrySelector;
  TT_UShort rangeShift;
  const TT_Kern_0_Pair* pairs;  // in the font's order
};

// Class kerning, decoded: value of (left, right) is
// values[left_class[left - left_first] * n_right_classes + right_class[right - right_first]]
// for glyphs inside both ranges, 0 elsewhere. The last row and the last
// column are all 0: they take the glyphs whose class value in the font
// points at no row or column.
struct TT_Kern_2 {
  TT_UShort left_first;
  TT_UShort left_count;
  const TT_UShort* left_class;
  TT_UShort right_first;
  TT_UShort right_count;
  const TT_UShort* right_class;
  TT_UShort n_left_classes;
  TT_UShort n_right_classes;
  const TT_Short* values;
};

struct TT_Kern_Subtable {
  bool loaded;
  TT_UShort version;
  TT_UShort coverage;
  TT_UShort format;
  TT_ULong offset;  // in the 'kern' table
  TT_ULong length;
  TT_Kern_0 kern0;  // format 0, once loaded
  TT_Kern_2 kern2;  // format 2, once loaded
};

struct TT_Kerning {
  TT_Fixed version;  // 0, or 0x00010000 for Apple's header
  TT_UShort nTables;
  const TT_Kern_Subtable* tables;  // the face's own records: a load shows through
};

TT_Error TT_Init_Kerning_Extension(TT_Engine engine);
// 0 also for a font without 'kern' (then nTables is 0); TT_Err_Damaged_Table
// for a header too short or of another version. The list ends at the first
// subtable whose header does not fit.
TT_Error TT_Get_Kerning_Directory(TT_Face face, TT_Kerning* directory);
// Formats 0 and 2 are read; other formats (Apple's state tables) load with
// nothing to read. TT_Err_Invalid_Kerning_Index past the count,
// TT_Err_Damaged_Kerning when the data does not fit the table.
TT_Error TT_Load_Kerning_Table(TT_Face face, TT_UShort kern_index);

// Glyph classes (GDEF). A record is plain data the caller keeps; the engine
// ties it to its table, which lives until the face is closed (then calls
// with the record give TT_Err_Invalid_Handle).
struct TT_GDEF {
  uintptr_t z;  // 0 until loaded
};

// Property words.
enum : TT_UShort {
  TT_GDEF_Base_Glyph = 0x0002,
  TT_GDEF_Ligature = 0x0004,
  TT_GDEF_Mark = 0x0008,
  TT_GDEF_Component = 0x0010,
};

TT_Error TT_Init_GDEF_Extension(TT_Engine engine);
// 0 loaded; TT_Err_Table_Missing when the font has none, and the record is
// then still tied to the face, so that TT_GDEF_Build_ClassDefinition can
// fill it.
TT_Error TT_Load_GDEF_Table(TT_Face face, TT_GDEF* gdef);
// The glyph's class as a property word: TT_GDEF_Base_Glyph, TT_GDEF_Ligature,
// TT_GDEF_Mark (with the mark attachment class in the high byte),
// TT_GDEF_Component, or 0 when unclassified (any glyph index may be asked).
TT_Error TT_GDEF_Get_Glyph_Property(TT_GDEF* gdef, TT_UShort glyph, TT_UShort* property);
// A glyph class definition for a font without one: glyph_array strictly
// ascending, each below num_glyphs (else TT_Err_GDEF_Invalid_Class_Definition
// and nothing changes); classes 1 base, 2 ligature, 3 mark, 4 component,
// others unclassified. TT_Err_GDEF_Classes_Present when the font's GDEF has
// glyph classes. A second call replaces the first definition.
TT_Error TT_GDEF_Build_ClassDefinition(TT_GDEF* gdef, TT_UShort num_glyphs, TT_UShort glyph_count,
                                       const TT_UShort* glyph_array, const TT_UShort* class_array);

// Substitution (GSUB).
struct TT_GSUB {
  uintptr_t z;  // 0 until loaded (also after TT_Err_Table_Missing)
};

// A glyph string: `length` glyphs from `string`, with a property word for
// each in `properties` (null: all 0). `pos` and `allocated` of the input are
// not read. An output string gets arrays allocated with malloc, which the
// caller releases with free; `allocated` is their length in glyphs, `pos` 0.
struct TT_GSUB_String {
  TT_ULong length;
  TT_ULong pos;
  TT_ULong allocated;
  TT_UShort* string;
  TT_UShort* properties;
};

// Picks one of the alternates an alternate substitution offers: returns an
// index below num_alternates (a larger one takes the first). pos is the
// glyph's position in the string as it stands. It must not change the
// record's selection (such calls fail while the string is being worked on).
using TT_GSUB_Alternate_Function = TT_UShort (*)(TT_ULong pos, TT_UShort glyph, TT_UShort num_alternates,
                                                 TT_UShort* alternates, void* data);

TT_Error TT_Init_GSUB_Extension(TT_Engine engine);
// 0 loaded; TT_Err_Table_Missing when the font has none. gdef may be null
// or a record never loaded; else it must be of the same face
// (TT_Err_GDEF_Other_Face). Each load gives a record with its own selection.
TT_Error TT_Load_GSUB_Table(TT_Face face, TT_GSUB* gsub, TT_GDEF* gdef);
// Each of the three gives its own code when the tag is not there:
// TT_Err_GSUB_Script_Not_Found, _Language_Not_Found, _Feature_Not_Found.
TT_Error TT_GSUB_Select_Script(TT_GSUB* gsub, TT_ULong script_tag, TT_UShort* script_index);
// *req_feature_index is 0xFFFF when the language system has no required feature.
TT_Error TT_GSUB_Select_Language(TT_GSUB* gsub, TT_ULong language_tag, TT_UShort script_index,
                                 TT_UShort* language_index, TT_UShort* req_feature_index);
// language_index 0xFFFF: the script's default language system.
TT_Error TT_GSUB_Select_Feature(TT_GSUB* gsub, TT_ULong feature_tag, TT_UShort script_index,
                                TT_UShort language_index, TT_UShort* feature_index);
// 0 also for a record whose load found no table.
TT_Error TT_GSUB_Clear_Features(TT_GSUB* gsub);
// The feature acts at a position whose property word W has (W & property) != property.
// Adding a feature (or one of its lookups) again with another mask lets it
// act where either mask does.
TT_Error TT_GSUB_Add_Feature(TT_GSUB* gsub, TT_UShort feature_index, TT_UShort property);
TT_Error TT_GSUB_Register_Alternate_Function(TT_GSUB* gsub, TT_GSUB_Alternate_Function function, void* data);
// 0 when something was substituted, TT_Err_GSUB_No_Substitution (0x1002)
// when nothing was; in both cases `out` holds new arrays. The lookups of the
// added features run in lookup list order, each over the whole string. Any
// other code (a limit: TT_Err_GSUB_Nesting_Too_Deep, _Too_Many_Steps,
// _String_Too_Long) leaves `out` empty, with null arrays.
TT_Error TT_GSUB_Apply_String(TT_GSUB* gsub, TT_GSUB_String* in, TT_GSUB_String* out);
