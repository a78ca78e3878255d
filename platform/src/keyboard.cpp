/*
 * Hands the program one key byte at a time, from a decoded key script, from the display device, or
 * from standard input. The script is looked up in QUILLMARK_KEYS lazily at the first read.
 * SetKeyScript also marks it loaded, so the environment is never consulted after it. Each read
 * first has the display show the latest picture.
 */
#include "platform/keyboard.h"

#include <cstdlib>
#include <unistd.h>

#include "display.h"

namespace {

bool ScriptLoaded = false;
bool ScriptSet = false;  // a script is in force (possibly used up)
std::string Script;
size_t ScriptPosition = 0;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void LoadScriptFromEnvironment() {
  if (ScriptLoaded) return;
  ScriptLoaded = true;
  if (const char* keys = std::getenv("QUILLMARK_KEYS")) SetKeyScript(keys);
}

}  // namespace

std::string DecodeKeyScript(std::string_view s) {
  std::string bytes;
  for (size_t i = 0; i < s.size(); ++i) {
    // A trailing lone backslash is copied as it is, e.g. "a\" gives "a\".
    if (s[i] != '\\' || i + 1 == s.size()) {
      bytes += s[i];
      continue;
    }
    const char e = s[i + 1];
    switch (e) {
      case 'e': bytes += '\x1b'; ++i; continue;
      case 'n': bytes += '\n'; ++i; continue;
      case 'r': bytes += '\r'; ++i; continue;
      case 't': bytes += '\t'; ++i; continue;
      case '\\': bytes += '\\'; ++i; continue;
      case 'x': {
        int value = 0;
        size_t j = i + 2;
        int digits = 0;
        // At most two hex digits are taken: "\x41B" gives 'A' then 'B', and "\x7" gives byte 7.
        while (digits < 2 && j < s.size() && HexDigit(s[j]) >= 0) {
          value = value * 16 + HexDigit(s[j]);
          ++j;
          ++digits;
        }
        if (digits == 0) break;  // a lone \x stays as typed
        bytes += static_cast<char>(value);
        // This points at the last digit consumed, so the loop's ++i moves past it.
        i = j - 1;
        continue;
      }
      default:
        break;
    }
    // An unknown escape keeps its backslash, and the next pass copies the following character, so
    // "\q" stays "\q".
    bytes += '\\';
  }
  return bytes;
}

void SetKeyScript(std::string_view escaped) {
  ScriptLoaded = true;
  ScriptSet = true;
  Script = DecodeKeyScript(escaped);
  ScriptPosition = 0;
}

int ReadKeyByte() {
  LoadScriptFromEnvironment();
  platform::Display* display = platform::ShowBeforeKeyWait();
  if (ScriptSet) {
    if (ScriptPosition < Script.size()) return static_cast<unsigned char>(Script[ScriptPosition++]);
    return 27;
  }
  if (display != nullptr) return display->ReadKey();
  // Outside graphics mode the keys come from standard input.
  unsigned char byte = 27;
  // A failed read or end of input also gives Esc, so a program reading from a closed standard
  // input ends.
  return read(STDIN_FILENO, &byte, 1) == 1 ? byte : 27;
}
