// glyphprobe hint: a glyph hinted at a size, with what the interpreter did.
//
//   {"glyph": G, "ppem": P, "error": E, "message": "...", "hinted": B,
//    "executed": N, "advance": A, "contours": [[[x, y, on], ...], ...],
//    "trace": ["PROGRAM OFFSET OPCODE DEPTH", ...]}
//
// "hinted" is false when the font's 'prep' forbids glyph programs at the
// size; "executed" counts the glyph's instructions (components included);
// "trace", only with --trace, has one line per instruction run, 'fpgm' and
// 'prep' included, with the stack depth before it.
#include <glyphcore/glyphcore.h>

#include <cstdio>
#include <string>
#include <vector>

#include "probe.h"

namespace probe {

namespace {

const char* ProgramName(int32_t program) {
  switch (program) {
    case TT_Hint_Program_Font: return "fpgm";
    case TT_Hint_Program_CVT: return "prep";
    default: return "glyph";
  }
}

// The trace can grow without bound on a hostile font; past this many lines
// it only counts.
constexpr size_t kMaxTraceLines = 1000000;

struct Trace {
  std::vector<std::string> lines;
  uint64_t dropped = 0;
};

void Record(const TT_Hint_Step* s, void* data) {
  auto* t = static_cast<Trace*>(data);
  if (t->lines.size() >= kMaxTraceLines) {
    ++t->dropped;
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %u %s %u", ProgramName(s->program), s->offset, TT_Hint_Opcode_Name(s->opcode),
                s->depth);
  t->lines.emplace_back(buf);
}

}  // namespace

int Hint(const Options& given) {
  // --trace may also follow the operands.
  Options o = given;
  bool tracing = o.Has("trace");
  std::vector<const char*> operands;
  for (const char* a : o.operands) {
    if (std::string(a) == "--trace")
      tracing = true;
    else
      operands.push_back(a);
  }
  o.operands = operands;
  if (o.operands.size() != 2) Usage("hint takes a font and a glyph index");
  if (o.ppem == 0) Usage("hint needs -s P");
  const long index = Number(o.operands[1], 0, 0xFFFF, "glyph index");
  Font f = OpenFont(o.operands[0], o.collection_index);
  TT_Instance instance{};
  TT_Error e = TT_New_Instance(f.face, &instance);
  if (e == TT_Err_Ok) e = TT_Set_Instance_Resolutions(instance, 72, 72);
  if (e == TT_Err_Ok) e = TT_Set_Instance_CharSize(instance, static_cast<TT_F26Dot6>(o.ppem * 64));
  if (e != TT_Err_Ok)
    Fail("cannot use " + std::to_string(o.ppem) + " pixels per em: " + TT_Error_String(e) + " (" + Hex(e) + ")");
  TT_Glyph glyph{};
  e = TT_New_Glyph(f.face, &glyph);
  if (e != TT_Err_Ok) Fail(std::string("cannot make a glyph container: ") + TT_Error_String(e));
  Trace trace;
  if (tracing) TT_Set_Hint_Trace(f.face, Record, &trace);
  e = TT_Load_Glyph(instance, glyph, static_cast<TT_UShort>(index), TTLOAD_DEFAULT);
  TT_Hint_Info info{};
  TT_Get_Glyph_Hint_Info(glyph, &info);
  TT_Glyph_Metrics m{};
  TT_Outline outline{};
  if (e == TT_Err_Ok) {
    TT_Get_Glyph_Metrics(glyph, &m);
    TT_Get_Glyph_Outline(glyph, &outline);
  }
  std::printf("{\"glyph\": %ld, \"ppem\": %ld, \"error\": %d, \"message\": %s, \"hinted\": %s, \"executed\": %llu, "
              "\"advance\": %d, \"contours\": [",
              index, o.ppem, e, JsonString(TT_Error_String(e)).c_str(), info.hinted ? "true" : "false",
              static_cast<unsigned long long>(info.executed), m.advance);
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    std::printf("%s[", c ? ", " : "");
    for (int p = first; p <= outline.contours[c]; ++p)
      std::printf("%s[%d, %d, %d]", p > first ? ", " : "", outline.points[p].x, outline.points[p].y,
                  outline.flags[p] & TT_Flag_On_Curve ? 1 : 0);
    std::printf("]");
    first = outline.contours[c] + 1;
  }
  std::printf("]");
  if (tracing) {
    std::printf(", \"trace\": [");
    for (size_t i = 0; i < trace.lines.size(); ++i)
      std::printf("%s%s", i ? ", " : "", JsonString(trace.lines[i]).c_str());
    std::printf("], \"trace_dropped\": %llu", static_cast<unsigned long long>(trace.dropped));
  }
  std::printf("}\n");
  TT_Done_Quillmark(f.engine);
  return 0;
}

}  // namespace probe
