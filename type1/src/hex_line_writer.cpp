#include "type1/hex_line_writer.h"

#include "type1/tool.h"

namespace type1 {

void HexPutByte(HexLineWriter& writer, uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The break comes before the next byte, so a file never ends on an empty line.
  if (writer.column > kHexDigitsPerLine - 1) {
    WriteByte(writer.out, '\n');
    writer.column = 0;
  }
  WriteByte(writer.out, static_cast<uint8_t>(kDigits[byte >> 4]));
  WriteByte(writer.out, static_cast<uint8_t>(kDigits[byte & 0x0F]));
  writer.column += 2;
}

int HexDigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace type1
