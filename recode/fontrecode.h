// fontrecode: installs Type 1 fonts made for Adobe Type Manager on Windows.
// Each AFM file that matches a pattern is copied into a target directory with
// its character metric lines recoded from Windows ANSI (code page 1252) to
// code page 850, and the PFB file of the same name is copied beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "file_services.h"

namespace fontrecode {

// Lines, held lines and paths are texts of at most 255 characters.
constexpr size_t MaxTextLength = 255;
constexpr size_t PfbBufferSize = 20480;

// Windows code -> code page 850 code of the same character.
struct RecodingPair {
  uint8_t windows;
  uint8_t codePage850;
};
constexpr size_t RecodingTableSize = 93;
extern const RecodingPair RecodingTable[RecodingTableSize];

// One line as the line reader gives it, line end included. The length is
// kept beside the terminating zero so stray zero bytes pass through too.
struct LineBuffer {
  uint8_t bytes[MaxTextLength + 1];
  size_t length;
};

// Process-wide settings of the run.
extern std::string SourcePattern;    // file name pattern, always ending in ".AFM"
extern std::string SourceDirectory;  // up to the pattern's last separator
extern bool SourceHasDirectory;      // the pattern named a directory (empty: the root)
extern std::string TargetDirectory;  // trailing separators removed; empty: the root
extern bool ConsoleIsUtf8;           // else the console reads code page 850
extern LineBuffer HeldLines[256];    // one recoded line per new code; length 0: none

// The code page 850 code for a Windows code, or -1 when the character has none.
int NewCode(int windowsCode);
// Reads one line: up to and including a line feed, at most 255 bytes.
// Gives the number of bytes read; 0 only at the end of the file.
size_t ReadLine(FileHandle& file, LineBuffer& line);
// Copies source to target with the character metric lines recoded.
// Gives 0 or the first read or write error.
int RecodeLines(FileHandle& source, FileHandle& target);

// Derives the pattern and both directories from the two arguments; false when
// one of them does not fit in 255 characters.
bool SetDirectories(const std::string& source, const std::string& target);
// True when the source and target directories are one, by name or on disk.
bool SameDirectories();
int ConvertAllFiles();
bool ConvertFile(const std::string& name);
bool CopyPfbFile(const std::string& name);

// The whole program; always gives 0.
int FontRecode(int argc, char** argv);

}  // namespace fontrecode
