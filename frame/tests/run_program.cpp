/*
 * Runs child programs for the tests and collects what they write. Spawn forks and calls execve
 * with an environment built by ChangedEnvironment. RunProgram reads standard output and error from
 * two pipes until both close or a deadline passes. BackgroundProgram keeps a child running, with
 * its output on one pipe or a pseudo-terminal master. Drain reads that output a little at a time,
 * called from WaitFor, WaitForStop and Finish. Directories from MakeTempDirectory are removed at
 * exit by the process that made them.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

// A death by signal gives -1 rather than an exit code.
int ProgramRun::ExitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
bool ProgramRun::Exited() const { return WIFEXITED(status); }

// Drops every inherited entry whose name appears in the changes, then appends each change that has
// a value. So nullopt removes a variable and a value replaces it. Example: PATH=/bin with {"PATH",
// "/x"} ends as "PATH=/x" at the end of the list.
std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // An entry without '=' gets npos from find, so the whole entry is taken as its name.
    const std::string name = entry.substr(0, entry.find('='));
    bool changed = false;
    for (const auto& [n, v] : changes) changed = changed || n == name;
    if (!changed) env.push_back(entry);
  }
  for (const auto& [n, v] : changes)
    if (v) env.push_back(n + "=" + *v);
  return env;
}

namespace {

// Forks and runs argv with the environment changed; `inChild` sets up the
// child's session and descriptors before the program starts.
template <typename InChild>
pid_t Spawn(const std::vector<std::string>& argv, const EnvironmentChanges& changes, InChild inChild) {
  // Built before the fork so the child does nothing but run inChild and execve. The strings must
  // stay alive while args and envp point into them.
  const std::vector<std::string> env = ChangedEnvironment(changes);
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    inChild();
    // execve does no PATH search, so argv[0] must be a path. A failed exec ends the child with
    // 127, which ExitCode reports as 127.
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  return pid;
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv, const EnvironmentChanges& changes, bool newSession,
                      int timeoutSeconds) {
  ProgramRun run;
  int out[2], err[2];
  // O_CLOEXEC keeps these ends out of other children. dup2 in the child gives descriptors 1 and 2
  // without that flag. On failure the run comes back with status -1 and no output.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return run;
  const pid_t pid = Spawn(argv, changes, [&] {
    if (newSession) setsid();
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
  });
  // The parent closes the write ends so that reads see end of file once the child has closed its
  // copies.
  close(out[1]);
  close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  // Counts the pipes not yet at end of file or error. The loop ends when both are closed or at the
  // deadline.
  int open = 2;
  while (open > 0) {
    // On timeout the child is killed and reaped below. The output read so far is kept, and the
    // status shows the signal.
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    // The 200 ms poll makes sure the deadline is checked at least that often, even when the child
    // is silent.
    if (poll(fds, 2, 200) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
      } else {
        // A read of 0 (end of file) or -1 closes that pipe. The -1 descriptor makes poll ignore it
        // from then on.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  waitpid(pid, &run.status, 0);
  return run;
}

namespace {
std::vector<std::string> MadeDirectories;
pid_t MadeBy = 0;
// Registered with atexit and run in every process that exits, so it checks the pid of the process
// that made the directories.
void RemoveMadeDirectories() {
  // A death test's child ends through exit too; the directories are its
  // parent's, which goes on using them.
  if (getpid() != MadeBy) return;
  std::error_code ignored;
  for (const auto& dir : MadeDirectories) std::filesystem::remove_all(dir, ignored);
}
}  // namespace

std::string MakeTempDirectory(const std::string& tag) {
  const char* base = std::getenv("TMPDIR");
  // Example: with TMPDIR unset and tag "x", mkdtemp gets "/tmp/qm-x-XXXXXX" and replaces the six
  // X's in place. That is why it works on a writable copy.
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/qm-" + tag + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  if (made == nullptr) return "";
  // Removed when the test program ends (also when a test fails).
  if (MadeDirectories.empty()) {
    MadeBy = getpid();
    std::atexit(RemoveMadeDirectories);
  }
  MadeDirectories.push_back(made);
  return made;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as binary. A file that cannot be opened gives "".
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0;
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  std::stringstream dirs(path);
  std::string dir;
  // Empty PATH entries are skipped. The first directory holding an executable of that name wins.
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return "";
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv, const EnvironmentChanges& changes,
                                     Where where) {
  if (where == OnTerminal) {
    // 30 rows by 100 columns.
    winsize size = {30, 100, 0, 0};
    int master = -1;
    if (openpty(&master, &terminal_, nullptr, nullptr, &size) != 0) return;
    // Both sides are close-on-exec, so the program sees the slave only as its descriptors 0 to 2.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(terminal_, F_SETFD, FD_CLOEXEC);
    // Saved before the program runs, so OriginalSettings shows the settings as the terminal was
    // made.
    tcgetattr(terminal_, &original_);
    output_fd_ = master;
    pid_ = Spawn(argv, changes, [&] {
      // Only a session leader can take a controlling terminal, so setsid must come before
      // TIOCSCTTY.
      setsid();
      ioctl(terminal_, TIOCSCTTY, 0);
      dup2(terminal_, 0);
      dup2(terminal_, 1);
      dup2(terminal_, 2);
    });
    return;
  }
  // Standard output and error share one pipe, so Output interleaves them in the order written.
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  pid_ = Spawn(argv, changes, [&] {
    setsid();
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
  });
  close(out[1]);
  output_fd_ = out[0];
}

BackgroundProgram::~BackgroundProgram() {
  // A child already reaped by Finish is not killed again.
  if (pid_ > 0 && !done_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (output_fd_ >= 0) close(output_fd_);
  if (terminal_ >= 0) close(terminal_);
}

// The first poll waits up to `milliseconds`. After any data it drops to 0, so it reads everything
// already there and then returns. It returns false on end of file or a read error, true on a quiet
// timeout.
bool BackgroundProgram::Drain(int milliseconds) {
  pollfd p = {output_fd_, POLLIN, 0};
  while (output_fd_ >= 0 && poll(&p, 1, milliseconds) > 0) {
    char buffer[65536];
    const ssize_t n = read(output_fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    milliseconds = 0;
  }
  return output_fd_ >= 0;
}

bool BackgroundProgram::WaitFor(const std::string& text, int seconds, size_t from) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // A `from` beyond the output collected so far never matches.
  auto found = [&] { return output_.size() >= from && output_.find(text, from) != std::string::npos; };
  while (!found()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Once the output has ended no more can arrive, so it makes one last check.
    if (!Drain(100)) return found();  // the output has ended
  }
  return true;
}

bool BackgroundProgram::WaitForStop(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int status = 0;
    // WUNTRACED reports a stop and WNOHANG keeps the loop going. A child that exited instead gives
    // false.
    const pid_t got = waitpid(pid_, &status, WNOHANG | WUNTRACED);
    if (got == pid_ && WIFSTOPPED(status)) return true;
    if (got == pid_ || got < 0 || std::chrono::steady_clock::now() > deadline) return false;
    // Reading keeps the pipe from filling, so the child is not blocked on a write. Once the output
    // has ended it sleeps briefly so the loop does not spin.
    if (!Drain(20)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int BackgroundProgram::Finish(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  // waitpid returns 0 while the child is still running.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      // done_ tells the destructor the child is already reaped.
      done_ = true;
      return -1;
    }
    if (!Drain(50)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  done_ = true;
  // Picks up whatever the child wrote just before it exited.
  Drain(0);
  return status;
}

void BackgroundProgram::Signal(int signal) { kill(pid_, signal); }

bool BackgroundProgram::Type(const std::string& bytes) {
  // Bytes written to the master side arrive as the program's terminal input. On a pipe it writes
  // nothing and returns false.
  return terminal_ >= 0 && write(output_fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

termios BackgroundProgram::TerminalSettings() const {
  termios now{};
  // terminal_ stays open, so settings can be read even after the program ends. On a pipe the
  // result is all zeros.
  if (terminal_ >= 0) tcgetattr(terminal_, &now);
  return now;
}
