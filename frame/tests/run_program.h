// Runs a program for a test and collects what it writes.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
  int status = -1;  // as waitpid gives it
  std::string out;
  std::string err;
  int ExitCode() const;
  bool Exited() const;
};

// Environment changes: a value sets the variable, nullopt removes it.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs argv with the environment changed, standard input empty. With
// newSession the program starts a session of its own, so it has no terminal.
ProgramRun RunProgram(const std::vector<std::string>& argv, const EnvironmentChanges& changes,
                      bool newSession = true, int timeoutSeconds = 60);

// The current environment with the changes applied, for execve.
std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes);

// A new empty directory under the test's temporary directory.
std::string MakeTempDirectory(const std::string& tag);

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The path of an executable of this name on PATH, or "".
std::string FindOnPath(const std::string& name);

// A program running beside the test, its standard output and error
// collected together: from a pipe, or, OnTerminal, from a pseudo-terminal
// (100 x 30) that is the program's controlling terminal and standard input.
class BackgroundProgram {
 public:
  enum Where { OnPipe, OnTerminal };
  BackgroundProgram(const std::vector<std::string>& argv, const EnvironmentChanges& changes, Where where = OnPipe);
  ~BackgroundProgram();
  bool Started() const { return pid_ > 0; }
  // Collects output until it holds `text` at or after offset `from`; false
  // after `seconds`.
  bool WaitFor(const std::string& text, int seconds = 20, size_t from = 0);
  // Waits until the program has stopped (a stop signal); false after `seconds`.
  bool WaitForStop(int seconds = 20);
  // Waits for the end; the wait status, or -1 after `seconds` (then killed).
  int Finish(int seconds = 20);
  void Signal(int signal);
  const std::string& Output() const { return output_; }
  // OnTerminal: types bytes at the terminal (true when all were taken).
  bool Type(const std::string& bytes);
  // OnTerminal: the terminal's settings now, and as they were made.
  termios TerminalSettings() const;
  const termios& OriginalSettings() const { return original_; }

 private:
  // Reads what has come within `milliseconds`; false once the output has ended.
  bool Drain(int milliseconds);
  int pid_ = -1;
  int output_fd_ = -1;  // the pipe's read end, or the terminal's master side
  int terminal_ = -1;   // the terminal's slave side, kept to read its settings after the end
  bool done_ = false;
  termios original_{};
  std::string output_;
};
