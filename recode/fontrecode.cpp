#include "fontrecode.h"

#include <langinfo.h>

#include <clocale>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fontrecode {

// ---------------------------------------------------------------------------
// The console texts. Users know them word for word, so they live here and
// nowhere else. They are written in UTF-8; Say() hands them to the console in
// its own character set.

constexpr const char* TitleText =
    "\n  ********************************************************************\n"
    "  *** ATM-SCHRIFTEN-KONVERTIERUNG von Windows-ANSI nach OS/2-ASCII ***\n"
    "  ********************************************************************\n";

constexpr const char* SyntaxText =
    "\nSYNTAX:  FONTRECODE <Quelldatei> <Zielverzeichnis>\n"
    "        Quelldatei: z.B. 'SWZINSRN.AFM', '*' od. 'D:\\FONTS\\*.AFM'\n"
    "   Zielverzeichnis: z.B. 'C:\\FONTS'\n"
    "\nACHTUNG: '*.AFM' und '*.PFB'-Datei müssen im selben Verzeichnis sein !\n";

constexpr const char* SameDirectoryText =
    "FEHLER: Quellverzeichnis und Zielverzeichnis müssen verschieden sein !\n";
constexpr const char* ArgumentTooLongText =
    "\nFEHLER: Quelldatei und Zielverzeichnis dürfen höchstens 255 Zeichen lang sein !\n";

constexpr const char* NoSourceText = "\nKeine Quelldatei gefunden !";
constexpr const char* WorkingText = "\nDatei <%s> in Arbeit ...";
constexpr const char* ConvertFailedText = "\nFEHLER beim Konvertieren von <%s> !";
constexpr const char* OpenSourceFailedText = "\nFEHLER: Kann Quelldatei <%s> nicht öffnen !";
constexpr const char* CreateTargetFailedText = "\nFEHLER: Kann Zieldatei <%s> nicht anlegen !";
constexpr const char* PathTooLongText = "\nFEHLER: Pfad länger als 255 Zeichen: <%s> !";
constexpr const char* CopyPfbFailedText = "\nFEHLER beim Kopieren der 'PFB'-Datei !";
constexpr const char* NoMemoryText = "\nKann Speicher nicht anfordern !";
constexpr const char* OpenPfbSourceFailedText = "\nFEHLER: Kann PFB-Quelldatei <%s> nicht öffnen !";
constexpr const char* CreatePfbTargetFailedText = "\nFEHLER: Kann PFB-Zieldatei <%s> nicht anlegen !";

constexpr const char* SummaryText =
    "\nKonvertierung ATM-ANSI --> ATM-ASCII für %d File(s) durchgeführt !\n";
constexpr const char* TargetText = "Zielverzeichnis: <%s>\n";
constexpr const char* RootName = "Root";

constexpr const char* ClosingText =
    "\n  **************************************\n"
    "  *                                    *\n"
    "  * FONTRECODE  -  Quillmark-Werkzeuge *\n"
    "  *                                    *\n"
    "  *  Fragen, Wünsche, Fehlerberichte   *\n"
    "  * bitte an die Quillmark-Entwickler  *\n"
    "  *       über die Projektseite.       *\n"
    "  *                                    *\n"
    "  **************************************\n"
    "\n  Bitte <ENTER> drücken... \n";

// ---------------------------------------------------------------------------
// Data

// Every Windows code from 0xA1 to 0xFF but the multiplication and division
// signs, which code page 850 lacks, with the code of the same character there.
const RecodingPair RecodingTable[RecodingTableSize] = {
    {0xA1, 0xAD}, {0xA2, 0xBD}, {0xA3, 0x9C}, {0xA4, 0xCF}, {0xA5, 0xBE}, {0xA6, 0xDD},  // inverted ! cent pound currency yen broken bar
    {0xA7, 0xF5}, {0xA8, 0xF9}, {0xA9, 0xB8}, {0xAA, 0xA6}, {0xAB, 0xAE}, {0xAC, 0xAA},  // section diaeresis (c) ordfem << not
    {0xAD, 0xF0}, {0xAE, 0xA9}, {0xAF, 0xEE}, {0xB0, 0xF8}, {0xB1, 0xF1}, {0xB2, 0xFD},  // shy (R) macron degree +- 2
    {0xB3, 0xFC}, {0xB4, 0xEF}, {0xB5, 0xE6}, {0xB6, 0xF4}, {0xB7, 0xFA}, {0xB8, 0xF7},  // 3 acute micro pilcrow middot cedilla
    {0xB9, 0xFB}, {0xBA, 0xA7}, {0xBB, 0xAF}, {0xBC, 0xAC}, {0xBD, 0xAB}, {0xBE, 0xF3},  // 1 ordmasc >> 1/4 1/2 3/4
    {0xBF, 0xA8}, {0xC0, 0xB7}, {0xC1, 0xB5}, {0xC2, 0xB6}, {0xC3, 0xC7}, {0xC4, 0x8E},  // ¿ À Á Â Ã Ä
    {0xC5, 0x8F}, {0xC6, 0x92}, {0xC7, 0x80}, {0xC8, 0xD4}, {0xC9, 0x90}, {0xCA, 0xD2},  // Å Æ Ç È É Ê
    {0xCB, 0xD3}, {0xCC, 0xDE}, {0xCD, 0xD6}, {0xCE, 0xD7}, {0xCF, 0xD8}, {0xD0, 0xD1},  // Ë Ì Í Î Ï Ð
    {0xD1, 0xA5}, {0xD2, 0xE3}, {0xD3, 0xE0}, {0xD4, 0xE2}, {0xD5, 0xE5}, {0xD6, 0x99},  // Ñ Ò Ó Ô Õ Ö
    {0xD8, 0x9D}, {0xD9, 0xEB}, {0xDA, 0xE9}, {0xDB, 0xEA}, {0xDC, 0x9A}, {0xDD, 0xED},  // Ø Ù Ú Û Ü Ý
    {0xDE, 0xE8}, {0xDF, 0xE1}, {0xE0, 0x85}, {0xE1, 0xA0}, {0xE2, 0x83}, {0xE3, 0xC6},  // Þ ß à á â ã
    {0xE4, 0x84}, {0xE5, 0x86}, {0xE6, 0x91}, {0xE7, 0x87}, {0xE8, 0x8A}, {0xE9, 0x82},  // ä å æ ç è é
    {0xEA, 0x88}, {0xEB, 0x89}, {0xEC, 0x8D}, {0xED, 0xA1}, {0xEE, 0x8C}, {0xEF, 0x8B},  // ê ë ì í î ï
    {0xF0, 0xD0}, {0xF1, 0xA4}, {0xF2, 0x95}, {0xF3, 0xA2}, {0xF4, 0x93}, {0xF5, 0xE4},  // ð ñ ò ó ô õ
    {0xF6, 0x94}, {0xF8, 0x9B}, {0xF9, 0x97}, {0xFA, 0xA3}, {0xFB, 0x96}, {0xFC, 0x81},  // ö ø ù ú û ü
    {0xFD, 0xEC}, {0xFE, 0xE7}, {0xFF, 0x98},                                            // ý þ ÿ
};

std::string SourcePattern;
std::string SourceDirectory;
bool SourceHasDirectory = false;
std::string TargetDirectory;
bool ConsoleIsUtf8 = true;
LineBuffer HeldLines[256];

namespace {

LineBuffer Line;
// The line end of the last whole line read. A held line always starts a line
// of its own: after a cut-off line or the file's last, unended one it is put
// behind this line end so that two metric lines never run together.
const char* LineEnd = "\n";
bool AtLineStart = true;

// ---------------------------------------------------------------------------
// Console

// The program's own texts in the console's character set. Only the texts are
// converted: file names go out as the file system spells them.
std::string ConsoleText(const char* text) {
  if (ConsoleIsUtf8) return text;
  std::string out;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    // The texts hold only Latin-1 letters: two-byte sequences C2 xx and C3 xx,
    // whose Windows code is the Latin-1 code.
    if ((p[0] == 0xC2 || p[0] == 0xC3) && (p[1] & 0xC0) == 0x80) {
      int code = NewCode(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
      out += code < 0 ? '?' : static_cast<char>(code);
      ++p;
    } else {
      out += static_cast<char>(*p);
    }
  }
  return out;
}

__attribute__((format(printf, 1, 2))) void Say(const char* text, ...) {
  std::string converted = ConsoleText(text);
  va_list arguments;
  va_start(arguments, text);
  std::vfprintf(stdout, converted.c_str(), arguments);
  va_end(arguments);
  // "Datei <...> in Arbeit ..." has no line end; it must show while the file
  // is worked on, not when the next text arrives.
  std::fflush(stdout);
}

bool ConsoleUsesUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// ---------------------------------------------------------------------------
// Paths

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The directory the search looks in: the pattern's own, the root when that
// is empty, the current directory when the pattern names none.
std::string SearchDirectory() {
  if (!SourceHasDirectory) return ".";
  return SourceDirectory.empty() ? "/" : SourceDirectory;
}

std::string TargetSearchDirectory() { return TargetDirectory.empty() ? "/" : TargetDirectory; }

std::string SearchName() { return SourcePattern.substr(SourcePattern.find_last_of('/') + 1); }

std::string SourcePath(const std::string& name) {
  return SourceHasDirectory ? SourceDirectory + "/" + name : name;
}

std::string TargetPath(const std::string& name) { return TargetDirectory + "/" + name; }

// A path that does not fit is refused for its file, never cut.
bool PathFits(const std::string& path) {
  if (path.size() <= MaxTextLength) return true;
  Say(PathTooLongText, path.c_str());
  return false;
}

// ---------------------------------------------------------------------------
// Recoding

// "C " and a digit. "C -1" (unencoded glyphs) and "CC" (composites) are not.
bool IsCharacterLine(const LineBuffer& line) {
  return line.length >= 3 && line.bytes[0] == 'C' && line.bytes[1] == ' ' && line.bytes[2] >= '0' &&
         line.bytes[2] <= '9';
}

// The code from at most the three characters behind "C ", modulo 256.
int CharacterCode(const LineBuffer& line) {
  size_t i = 2;
  while (i < 5 && i < line.length && line.bytes[i] == ' ') ++i;
  int code = 0;
  for (; i < 5 && i < line.length && line.bytes[i] >= '0' && line.bytes[i] <= '9'; ++i)
    code = code * 10 + (line.bytes[i] - '0');
  return code % 256;
}

// Slot N gets "C N" and the line from its sixth character on, line end included.
void HoldLine(int newCode, const LineBuffer& line) {
  LineBuffer& held = HeldLines[newCode];
  int start = std::snprintf(reinterpret_cast<char*>(held.bytes), sizeof held.bytes, "C %d", newCode);
  held.length = static_cast<size_t>(start);
  for (size_t i = 5; i < line.length && held.length < MaxTextLength; ++i)
    held.bytes[held.length++] = line.bytes[i];
  held.bytes[held.length] = 0;
}

void EmptyHeldLines() {
  for (LineBuffer& held : HeldLines) held.length = 0;
}

void WriteLine(FileHandle& target, const LineBuffer& line) {
  if (line.length == 0) return;
  WriteFile(target, line.bytes, line.length);
  AtLineStart = line.bytes[line.length - 1] == '\n';
}

void WriteHeldLines(FileHandle& target) {
  for (const LineBuffer& held : HeldLines) {
    if (held.length == 0) continue;
    if (!AtLineStart) WriteFile(target, LineEnd, std::strlen(LineEnd));
    WriteLine(target, held);
  }
}

void NoteLineEnd(const LineBuffer& line) {
  if (line.length >= 1 && line.bytes[line.length - 1] == '\n')
    LineEnd = (line.length >= 2 && line.bytes[line.length - 2] == '\r') ? "\r\n" : "\n";
}

}  // namespace

int NewCode(int windowsCode) {
  for (const RecodingPair& pair : RecodingTable)
    if (pair.windows == windowsCode) return pair.codePage850;
  return -1;
}

size_t ReadLine(FileHandle& file, LineBuffer& line) {
  line.length = 0;
  while (line.length < MaxTextLength) {
    uint8_t byte;
    size_t got;
    if (ReadFile(file, &byte, 1, got) != 0 || got == 0) break;
    line.bytes[line.length++] = byte;
    if (byte == '\n') break;
  }
  line.bytes[line.length] = 0;
  return line.length;
}

int RecodeLines(FileHandle& source, FileHandle& target) {
  bool inRun = false;
  LineEnd = "\n";
  AtLineStart = true;
  while (target.error == 0 && ReadLine(source, Line) > 0) {
    if (IsCharacterLine(Line)) {
      if (!inRun) EmptyHeldLines();
      inRun = true;
      int code = CharacterCode(Line);
      if (code < 128) {
        WriteLine(target, Line);
      } else {
        // A Windows character without a place in code page 850 is dropped.
        int newCode = NewCode(code);
        if (newCode >= 0) HoldLine(newCode, Line);
      }
    } else {
      if (inRun) WriteHeldLines(target);
      inRun = false;
      WriteLine(target, Line);
    }
    NoteLineEnd(Line);
  }
  // A file may stop inside its character metrics; the held lines still belong to it.
  if (inRun) WriteHeldLines(target);
  return source.error != 0 ? source.error : target.error;
}

// ---------------------------------------------------------------------------
// Main steps

bool SetDirectories(const std::string& source, const std::string& target) {
  if (source.size() > MaxTextLength || target.size() > MaxTextLength) return false;

  // Both separators of the old system are understood; paths are built with "/".
  SourcePattern = source;
  for (char& c : SourcePattern)
    if (IsSeparator(c)) c = '/';
  // Only a dot in the file name starts an extension, not one in a directory.
  size_t nameStart = SourcePattern.find_last_of('/');
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  size_t dot = SourcePattern.find_last_of('.');
  if (dot != std::string::npos && dot >= nameStart) SourcePattern.erase(dot);
  SourcePattern += ".AFM";

  TargetDirectory = target;
  for (char& c : TargetDirectory)
    if (IsSeparator(c)) c = '/';
  while (!TargetDirectory.empty() && TargetDirectory.back() == '/') TargetDirectory.pop_back();

  SourceHasDirectory = nameStart > 0;
  SourceDirectory = SourceHasDirectory ? SourcePattern.substr(0, nameStart - 1) : std::string();
  return SourcePattern.size() <= MaxTextLength;
}

bool SameDirectories() {
  // An empty text is the root for the target, but the current directory for
  // a pattern without a directory: equal spelling alone does not make them one.
  bool sameName = SourceDirectory == TargetDirectory && (SourceHasDirectory || !TargetDirectory.empty());
  // Different spellings of one directory ("fonts", "./fonts/") are caught on disk.
  return sameName || SameFile(SearchDirectory(), TargetSearchDirectory());
}

bool CopyPfbFile(const std::string& name) {
  auto* buffer = static_cast<uint8_t*>(std::malloc(PfbBufferSize));
  if (buffer == nullptr) {
    Say(NoMemoryText);
    return false;
  }
  std::string sourcePath = SourcePath(name);
  std::string targetPath = TargetPath(name);
  if (!PathFits(sourcePath) || !PathFits(targetPath)) {
    std::free(buffer);
    return false;
  }
  FileHandle source, target;
  if (OpenSource(source, sourcePath) != 0) {
    Say(OpenPfbSourceFailedText, sourcePath.c_str());
    std::free(buffer);
    return false;
  }
  // Replacing the file being read would empty it before it is copied.
  if (SameFile(source, targetPath) || OpenTarget(target, targetPath) != 0) {
    Say(CreatePfbTargetFailedText, targetPath.c_str());
    CloseFile(source);
    std::free(buffer);
    return false;
  }
  int status = 0;
  for (;;) {
    size_t got = 0;
    status = ReadFile(source, buffer, PfbBufferSize, got);
    if (status != 0 || got == 0) break;
    status = WriteFile(target, buffer, got);
    if (status != 0) break;
  }
  std::free(buffer);
  CloseFile(source);
  if (CloseFile(target) != 0 && status == 0) status = EIO;
  return status == 0;
}

bool ConvertFile(const std::string& name) {
  std::string sourcePath = SourcePath(name);
  std::string targetPath = TargetPath(name);
  if (!PathFits(sourcePath) || !PathFits(targetPath)) return false;

  FileHandle source, target;
  if (OpenSource(source, sourcePath) != 0) {
    Say(OpenSourceFailedText, sourcePath.c_str());
    return false;
  }
  // Replacing the file being read would empty it before it is recoded.
  if (SameFile(source, targetPath) || OpenTarget(target, targetPath) != 0) {
    Say(CreateTargetFailedText, targetPath.c_str());
    CloseFile(source);
    return false;
  }
  int status = RecodeLines(source, target);
  CloseFile(source);
  if (CloseFile(target) != 0 && status == 0) status = EIO;
  if (status != 0) return false;

  // The outline file goes with the metrics: the same name ending in ".PFB",
  // in whatever letter case it was stored.
  std::string pfbName = name.substr(0, name.size() >= 4 ? name.size() - 4 : 0) + ".PFB";
  std::string found = FindSpelling(SearchDirectory(), pfbName);
  if (!CopyPfbFile(found.empty() ? pfbName : found)) {
    Say(CopyPfbFailedText);
    return false;
  }
  return true;
}

int ConvertAllFiles() {
  FileSearch search;
  std::string name;
  if (FindFirst(search, SearchDirectory(), SearchName(), name) != 0) {
    Say(NoSourceText);
    return 0;
  }
  int count = 0;
  do {
    Say(WorkingText, name.c_str());
    if (ConvertFile(name))
      ++count;
    else
      Say(ConvertFailedText, name.c_str());
  } while (FindNext(search, name) == 0);
  FindClose(search);
  return count;
}

int FontRecode(int argc, char** argv) {
  // A console that went away (a pager that quit) must neither stop the
  // conversions half way nor change the exit status: its writes just fail.
  std::signal(SIGPIPE, SIG_IGN);
  ConsoleIsUtf8 = ConsoleUsesUtf8();
  Say(TitleText);
  // An empty target would silently stand for the root: treat it as a wrong call.
  if (argc != 3 || argv[2][0] == '\0') {
    Say(SyntaxText);
  } else if (!SetDirectories(argv[1], argv[2])) {
    Say(ArgumentTooLongText);
  } else if (SameDirectories()) {
    Say(SameDirectoryText);
  } else {
    // The root always exists; any other result (an existing directory) is fine.
    if (!TargetDirectory.empty()) CreateDir(TargetDirectory);
    int count = ConvertAllFiles();
    Say(SummaryText, count);
    Say(TargetText, TargetDirectory.empty() ? RootName : TargetDirectory.c_str());
  }
  Say(ClosingText);
  std::fflush(stdout);
  // On the console this waits for Enter; a closed or empty input ends at once.
  (void)std::getchar();
  return 0;
}

}  // namespace fontrecode
