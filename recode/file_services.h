// The file services fontrecode was written against, the OS/2 Control
// Program's name search, open, read, write, close and directory creation,
// carried over to POSIX calls. Each keeps the shape of the call it replaces
// so that the program reads as it always did: results are 0 or the system's
// error number, a search hands out one name per call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fontrecode {

// A search over one directory. The names are gathered and sorted when the
// search starts, so a run is repeatable and never meets the files it writes.
struct FileSearch {
  std::vector<std::string> names;
  size_t next = 0;
};

// True when name matches pattern, where * stands for any run of characters
// and ? for one; letters compare without regard to case, as on the file
// systems the AFM and PFB files come from.
bool MatchesPattern(const std::string& name, const std::string& pattern);

// Starts a search for the regular, visible files of directory whose names
// match pattern and gives the first name. Non-zero: nothing matched.
int FindFirst(FileSearch& search, const std::string& directory, const std::string& pattern,
              std::string& name);
// Gives the next name. Non-zero: no more names follow.
int FindNext(FileSearch& search, std::string& name);
void FindClose(FileSearch& search);

// The spelling under which a regular, visible file called name in any letter
// case exists in directory; empty when there is none.
std::string FindSpelling(const std::string& directory, const std::string& name);

// An open file. Reads go through a small buffer because the line reader takes
// one byte at a time; the first error of a read or write stays in `error`.
struct FileHandle {
  int fd = -1;
  int error = 0;
  size_t start = 0;
  size_t end = 0;
  uint8_t buffer[4096];
};

// Opens an existing file for reading.
int OpenSource(FileHandle& file, const std::string& path);
// Opens a file for writing, creating it when missing and emptying it when present.
int OpenTarget(FileHandle& file, const std::string& path);
// Reads up to count bytes; bytesRead 0 with result 0 is the end of the file.
int ReadFile(FileHandle& file, void* bytes, size_t count, size_t& bytesRead);
// Writes all count bytes or fails.
int WriteFile(FileHandle& file, const void* bytes, size_t count);
// Closes the file; a delayed write error shows here.
int CloseFile(FileHandle& file);
// Makes one directory level; an existing directory gives EEXIST.
int CreateDir(const std::string& path);

// True when both paths exist and are one object on disk, however spelled.
bool SameFile(const std::string& first, const std::string& second);
// True when path exists and is the object open in file.
bool SameFile(const FileHandle& file, const std::string& path);

}  // namespace fontrecode
