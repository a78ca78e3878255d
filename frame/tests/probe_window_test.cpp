// The frame on the window device, under a virtual X server made by the test:
// a key sent to the window reaches the program, and a screenshot of the
// window shows the picture. Skipped when Xvfb, xdotool or ImageMagick's
// import are not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "frame/text.h"
#include "run_program.h"

namespace {

const std::string Probe = FRAME_PROBE_PATH;

// An Xvfb server on a display number it picks itself.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& xvfb) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      close(fds[0]);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1) break;
      number += c;
    }
    close(fds[0]);
    if (number.find('\n') != std::string::npos) name_ = ":" + number.substr(0, number.find('\n'));
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool White(int x, int y) const {
    const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  }
  bool Black(int x, int y) const {
    const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    return p[0] < 50 && p[1] < 50 && p[2] < 50;
  }
};

// A binary PPM (P6, maxval 255) as ImageMagick writes it.
Picture ParsePpm(const std::string& data) {
  Picture picture;
  std::istringstream in(data);
  std::string magic;
  int maxval = 0;
  in >> magic >> picture.width >> picture.height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255 || picture.width <= 0 || picture.height <= 0) return {};
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
  if (in.gcount() != static_cast<std::streamsize>(picture.rgb.size())) return {};
  return picture;
}

class ProbeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = FindOnPath("Xvfb");
    xdotool_ = FindOnPath("xdotool");
    import_ = FindOnPath("import");
    if (xvfb_.empty() || xdotool_.empty() || import_.empty())
      GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick's import";
  }

  EnvironmentChanges On(const std::string& display) const {
    return {{"DISPLAY", display}, {"WAYLAND_DISPLAY", std::nullopt}, {"XAUTHORITY", std::nullopt}};
  }

  // A screenshot of the window that satisfies `ready`, within a few seconds.
  template <typename Ready>
  Picture Shot(const std::string& display, const std::string& window, Ready ready) {
    Picture picture;
    for (int attempt = 0; attempt < 50; ++attempt) {
      const ProgramRun run = RunProgram({import_, "-window", window, "-depth", "8", "ppm:-"}, On(display), true, 20);
      picture = ParsePpm(run.out);
      if (picture.width > 0 && ready(picture)) return picture;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return picture;
  }

  std::string xvfb_, xdotool_, import_;
};

TEST_F(ProbeWindow, KeysReachTheProgramAndTheWindowShowsTheScreen) {
  VirtualDisplay display(xvfb_);
  ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
  // No QUILLMARK_SCREEN: a reachable display means the window device.
  EnvironmentChanges env = On(display.Name());
  env.push_back({"QUILLMARK_SCREEN", std::nullopt});
  env.push_back({"QUILLMARK_KEYS", std::nullopt});
  env.push_back({"ASAN_OPTIONS", "detect_leaks=0"});  // the X libraries keep their caches to the end
  BackgroundProgram probe({Probe}, env);
  ASSERT_TRUE(probe.Started());

  // The window carries the program's name.
  const ProgramRun search = RunProgram({xdotool_, "search", "--sync", "--name", "^frame_probe$"}, On(display.Name()), true, 20);
  ASSERT_EQ(search.ExitCode(), 0) << search.err << probe.Output();
  const std::string window = search.out.substr(0, search.out.find('\n'));
  ASSERT_FALSE(window.empty());

  // The mono screen fills the 640 x 480 window one to one: the block at
  // (64, 96) and the status line's "p" in the top-left cell. The window
  // shows the picture when the program waits for a key, so no shot may
  // catch the block without the status line written over the picture.
  auto statusShown = [](const Picture& p) {
    for (int line = 0; line < 8; ++line)
      for (int x = 0; x < 8; ++x) {
        const bool set = (TextFont['p' * 8 + line] >> (7 - x)) & 1;
        if (!(set ? p.White(x, line) : p.Black(x, line))) return false;
      }
    return true;
  };
  auto blockAt = [](int left) {
    return [left](const Picture& p) {
      return p.width == 640 && p.height == 480 && p.White(left + 16, 110) && p.Black(left - 16, 110);
    };
  };
  const Picture first = Shot(display.Name(), window, blockAt(64));
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 480);
  EXPECT_TRUE(first.White(64, 96) && first.White(95, 127));
  EXPECT_TRUE(first.Black(63, 96) && first.Black(96, 127) && first.Black(64, 95) && first.Black(64, 128));
  EXPECT_TRUE(first.Black(300, 300));
  EXPECT_TRUE(statusShown(first));

  // A key typed into the window: "l" moves the block 32 pixels right.
  const ProgramRun typed =
      RunProgram({xdotool_, "windowfocus", "--sync", window, "key", "l"}, On(display.Name()), true, 20);
  ASSERT_EQ(typed.ExitCode(), 0) << typed.err;
  ASSERT_TRUE(probe.WaitFor("event 3 1\n", 20)) << probe.Output();
  const Picture second = Shot(display.Name(), window, blockAt(96));
  EXPECT_TRUE(second.White(96, 96) && second.Black(64, 96));
  EXPECT_TRUE(statusShown(second));

  const ProgramRun quit = RunProgram({xdotool_, "key", "q"}, On(display.Name()), true, 20);
  ASSERT_EQ(quit.ExitCode(), 0) << quit.err;
  const int status = probe.Finish(20);
  ASSERT_TRUE(WIFEXITED(status)) << probe.Output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << probe.Output();
  EXPECT_NE(probe.Output().find("event 3 1\nevent 1 0\nExecution completed successfully.\n"), std::string::npos)
      << probe.Output();
}

}  // namespace
