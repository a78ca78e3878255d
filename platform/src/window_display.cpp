// Window device: an SDL window titled with the program's name, showing the
// screen scaled to fit at the 4:3 shape a monitor gave both modes. Keys are
// the typed characters (in the PC character set), Esc, Enter, Backspace and
// Tab; closing the window counts as Esc.
#include <SDL.h>

#include <deque>

#include "display.h"
#include "platform/vga.h"

namespace platform {
namespace {

// Both modes filled a 4:3 monitor.
constexpr int ShownWidth = 640;
// The renderer's logical size is this 640 by 480, so SDL scales the picture to whatever size the
// window is given while keeping its 4:3 shape, with black bars filling any spare width or height.
constexpr int ShownHeight = 480;

// The code point of the UTF-8 character at s, advancing s.
uint32_t NextCodePoint(const unsigned char*& s) {
  const unsigned char c = *s++;
  if (c < 0x80) return c;
  // The lead byte sets how many continuation bytes follow, and the mask keeps only its payload
  // bits. For example, "ü" arrives as C3 BC: extra is 1, u starts as 0x03, and (0x03 << 6) | 0x3C
  // gives 0xFC.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  uint32_t u = c & (0x3F >> extra);
  while (extra-- > 0 && (*s & 0xC0) == 0x80) u = (u << 6) | (*s++ & 0x3F);
  return u;
}

class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(const Geometry& g) : geometry_(g) {}
  // This also runs when Open failed part way, through OpenWindowDisplay dropping the object, so
  // each handle is checked before it is destroyed.
  ~WindowDisplay() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(std::string& why) {
    // Ctrl-C and kill must still end the program: a program that draws
    // without reading keys would never see SDL's quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why = std::string("no window: ") + SDL_GetError();
      return false;
    }
    window_ = SDL_CreateWindow(ProgramName(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ShownWidth,
                               ShownHeight, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
      why = std::string("no window: ") + SDL_GetError();
      return false;
    }
    // The hint is set before the texture is created so that scaling picks the nearest pixel and
    // screen pixels stay sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // If no accelerated renderer can be made, the software renderer is tried next.
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ != nullptr) {
      SDL_RenderSetLogicalSize(renderer_, ShownWidth, ShownHeight);
      // The texture has the screen's own size in 3-byte RGB, matching rgb_ and the width * 3 pitch
      // that Show passes.
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, geometry_.width,
                                   geometry_.height);
    }
    if (texture_ == nullptr) {
      why = std::string("no window: ") + SDL_GetError();
      return false;
    }
    // This turns on SDL_TEXTINPUT events, which carry the typed characters. The first picture is
    // drawn at once, before any key is read.
    SDL_StartTextInput();
    Show();
    return true;
  }

  void Show() override {
    ScreenToRgb(geometry_, rgb_);
    SDL_UpdateTexture(texture_, nullptr, rgb_.data(), geometry_.width * 3);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The window is cleared to black first so the bars outside the logical area never keep stale
    // pixels.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    redraw_ = false;
  }

  // Pump drains every pending event without waiting. Pictures asked for by expose or resize events
  // are then drawn once, however many such events came in.
  void Pump() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    if (redraw_) Show();
  }

  // Queued keys come out before the closed check. A close therefore first yields its own queued
  // 27, and every later call returns 27 at once. Otherwise the loop waits up to 200 ms for one
  // event and goes round, so redraws still happen while no key is typed.
  int ReadKey() override {
    for (;;) {
      Pump();
      if (!keys_.empty()) {
        const int key = keys_.front();
        keys_.pop_front();
        return key;
      }
      if (closed_) return 27;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 200)) Handle(event);
    }
  }

 private:
  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        closed_ = true;
        keys_.push_back(27);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          closed_ = true;
          keys_.push_back(27);
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          redraw_ = true;
        }
        break;
      case SDL_TEXTINPUT: {
        const auto* s = reinterpret_cast<const unsigned char*>(event.text.text);
        while (*s != 0) {
          // Code points outside the PC character set map to -1 and are dropped, so a character
          // such as the euro sign gives no key.
          const int code = UnicodeToCp437(NextCodePoint(s));
          if (code >= 0) keys_.push_back(static_cast<uint8_t>(code));
        }
        break;
      }
      case SDL_KEYDOWN:
        // Only these keys become keys here, as their control bytes: Esc 27, either Enter 13,
        // Backspace 8, Tab 9. Printable keys arrive through SDL_TEXTINPUT instead.
        switch (event.key.keysym.sym) {
          case SDLK_ESCAPE: keys_.push_back(27); break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER: keys_.push_back(13); break;
          case SDLK_BACKSPACE: keys_.push_back(8); break;
          case SDLK_TAB: keys_.push_back(9); break;
          default: break;
        }
        break;
      default:
        break;
    }
  }

  Geometry geometry_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<uint8_t> rgb_;
  std::deque<uint8_t> keys_;
  bool closed_ = false;
  bool redraw_ = false;
};

}  // namespace

std::unique_ptr<Display> OpenWindowDisplay(const Geometry& g, std::string& why) {
  auto display = std::make_unique<WindowDisplay>(g);
  // On failure, why holds SDL's message and the partly opened object is torn down by its
  // destructor.
  if (!display->Open(why)) return nullptr;
  return display;
}

}  // namespace platform
