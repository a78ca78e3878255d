// The console's video services, keyboard script and picture pacing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "display.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/vga.h"
#include "platform/vio.h"

namespace {

VIOMODEINFO CurrentMode() {
  VIOMODEINFO mode = {};
  // cb is set to the whole record, so the full mode is returned.
  mode.cb = sizeof mode;
  VioGetMode(&mode, 0);
  return mode;
}

// Any handle other than 0 is refused, a null record is refused, and a cb too small to hold
// anything gives the length error.
TEST(Vio, ModeCallsCheckTheirArguments) {
  VIOMODEINFO mode = {};
  mode.cb = 34;
  EXPECT_EQ(VioGetMode(&mode, 1), ERROR_VIO_INVALID_HANDLE);
  EXPECT_EQ(VioGetMode(nullptr, 0), ERROR_VIO_INVALID_PARMS);
  mode.cb = 1;
  EXPECT_EQ(VioGetMode(&mode, 0), ERROR_VIO_INVALID_LENGTH);
  // A short record gets as many bytes as it asks for.
  VIOMODEINFO partial;
  // Filling the record with 0x5A shows any byte written beyond the 6 that were asked for. col lies
  // within those bytes and row lies beyond them.
  std::memset(&partial, 0x5A, sizeof partial);
  partial.cb = 6;
  ASSERT_EQ(VioGetMode(&partial, 0), 0);
  EXPECT_EQ(partial.cb, 6);
  EXPECT_EQ(partial.col, CurrentMode().col);
  EXPECT_EQ(partial.row, 0x5A5A);
  EXPECT_EQ(VioSetMode(nullptr, 0), ERROR_VIO_INVALID_PARMS);
  VIOMODEINFO text = CurrentMode();
  EXPECT_EQ(VioSetMode(&text, 2), ERROR_VIO_INVALID_HANDLE);
  text.cb = 8;
  EXPECT_EQ(VioSetMode(&text, 0), ERROR_VIO_INVALID_LENGTH);
}

TEST(Vio, OnlyTheTwoGraphicsModesAreServed) {
  const VIOMODEINFO before = CurrentMode();
  const VIOMODEINFO unsupported[] = {
      {34, 3, 4, 80, 25, 640, 350, 0, 0, 0, 0, 0, 0, 0},
      {34, 3, 8, 80, 30, 640, 480, 0, 0, 0, 0, 0, 0, 0},
      {34, 3, 1, 80, 25, 320, 200, 0, 0, 0, 0, 0, 0, 0},
  };
  // Each refused mode must leave the current mode unchanged byte for byte. The screen must also
  // stay out of graphics mode.
  for (VIOMODEINFO mode : unsupported) {
    EXPECT_EQ(VioSetMode(&mode, 0), ERROR_VIO_MODE) << mode.hres << "x" << mode.vres;
    const VIOMODEINFO after = CurrentMode();
    EXPECT_EQ(0, std::memcmp(&before, &after, sizeof before));
  }
  EXPECT_FALSE(ScreenInGraphicsMode());
}

TEST(Vio, ThePhysicalBufferIsTheGraphicsWindow) {
  const struct {
    uint32_t address, length;
    long offset;  // -1: refused
  } cases[] = {
      {0xA0000, 65536, 0},     {0xA8000, 0x8000, 0x8000}, {0xAFFFF, 1, 0xFFFF}, {0xA8000, 0x8001, -1},
      {0xB8000, 4000, -1},     {0x9FFFF, 2, -1},          {0xA0000, 0, -1},
  };
  for (const auto& c : cases) {
    VIOPHYSBUF buffer = {c.address, c.length, nullptr};
    const APIRET16 result = VioGetPhysBuf(&buffer, 0);
    if (c.offset < 0) {
      EXPECT_NE(result, 0) << std::hex << c.address;
    } else {
      ASSERT_EQ(result, 0) << std::hex << c.address;
      EXPECT_EQ(buffer.window, ScreenMemory + c.offset);
    }
  }
  EXPECT_NE(VioGetPhysBuf(nullptr, 0), 0);
}

TEST(Keyboard, ScriptEscapes) {
  const struct {
    const char* script;
    std::string keys;
  } cases[] = {
      {"lq", "lq"},
      {"\\e\\n\\r\\t\\\\", std::string("\x1b\n\r\t\\")},
      {"\\x41\\x7", "A\x07"},
      {"\\xe0\\xFFz", "\xe0\xff" "z"},
      {"\\x0", std::string(1, '\0')},
      {"\\xg", "\\xg"},    // no digit: as typed
      {"\\q", "\\q"},      // unknown escape: as typed
      {"end\\", "end\\"},  // a trailing backslash stays
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeKeyScript(c.script), c.keys) << c.script;
}

TEST(Keyboard, UsedUpScriptGivesEscForever) {
  // Once the script is used up, every read gives 27, which the fuzzer also checks for one read
  // past the end.
  SetKeyScript("a\\x80");
  EXPECT_EQ(ReadKeyByte(), 'a');
  EXPECT_EQ(ReadKeyByte(), 0x80);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadKeyByte(), 27);
}

// A device that counts the pictures it is asked to show.
class CountingDisplay final : public platform::Display {
 public:
  // The counter belongs to the test, so the test can reset it between phases.
  explicit CountingDisplay(int* shown) : shown_(shown) {}
  void Show() override { ++*shown_; }
  int ReadKey() override { return 'k'; }

 private:
  int* shown_;
};

TEST(Pacing, WaitingProgramsAreShownAtTheWaitPresentingOnesAtMostSixtyTimesASecond) {
  int shown = 0;
  auto old = platform::ReplaceDisplayForTesting(std::make_unique<CountingDisplay>(&shown), {640, 480, 80, 1});
  // A program that presents and then waits: one picture, at the wait (the
  // status line is written between the two).
  ScreenChanged();
  // A changed screen alone shows nothing. Even after 20 ms the picture waits until the program
  // asks for a key.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(shown, 0);
  SetKeyScript("xy");
  EXPECT_EQ(ReadKeyByte(), 'x');
  EXPECT_EQ(shown, 1);
  ScreenChanged();
  EXPECT_EQ(ReadKeyByte(), 'y');
  EXPECT_EQ(shown, 2);

  // A program that keeps presenting for a tenth of a second: its pictures
  // follow, but no more than 60 a second.
  shown = 0;
  const auto start = std::chrono::steady_clock::now();
  auto spent = std::chrono::steady_clock::duration{};
  do {
    ScreenChanged();
    spent = std::chrono::steady_clock::now() - start;
  } while (spent < std::chrono::milliseconds(100));
  EXPECT_GE(shown, 1);
  // The bound allows 60 pictures a second plus one shown at the start. For example, 100 ms allows
  // 1 + 100 * 60 / 1000 = 7 pictures.
  EXPECT_LE(shown, 1 + std::chrono::duration_cast<std::chrono::milliseconds>(spent).count() * 60 / 1000);
  // The previous device goes back so that later tests see the usual one.
  platform::ReplaceDisplayForTesting(std::move(old), {});
}

TEST(Vga, PaletteAndCharacterSet) {
  const auto& p = VgaDefaultPalette;
  EXPECT_EQ(p[0], (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(p[15], (std::array<uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(p[16], (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(p[31], (std::array<uint8_t, 3>{255, 255, 255}));
  // Entries 16 to 31 must rise strictly from black to white, with equal red, green and blue in
  // each entry.
  for (int i = 17; i < 32; ++i) {
    EXPECT_GT(p[i][0], p[i - 1][0]) << i;  // the ramp rises
    EXPECT_EQ(p[i][0], p[i][1]);
    EXPECT_EQ(p[i][0], p[i][2]);
  }
  EXPECT_EQ(p[32], (std::array<uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(p[40], (std::array<uint8_t, 3>{255, 0, 0}));
  EXPECT_EQ(p[255], (std::array<uint8_t, 3>{0, 0, 0}));

  EXPECT_STREQ(Cp437ToUtf8('A'), "A");
  EXPECT_STREQ(Cp437ToUtf8(0), " ");
  EXPECT_STREQ(Cp437ToUtf8(1), "\xE2\x98\xBA");     // ☺
  EXPECT_STREQ(Cp437ToUtf8(0x81), "\xC3\xBC");      // ü
  EXPECT_STREQ(Cp437ToUtf8(0xC4), "\xE2\x94\x80");  // ─
  EXPECT_STREQ(Cp437ToUtf8(0xE1), "\xC3\x9F");      // ß
  EXPECT_EQ(UnicodeToCp437(0xFC), 0x81);
  EXPECT_EQ(UnicodeToCp437('q'), 'q');
  // A result of -1 marks a code point outside the set. The window device relies on it to drop such
  // typed characters.
  EXPECT_EQ(UnicodeToCp437(0x20AC), -1);  // the euro sign is not in the set
}

}  // namespace
