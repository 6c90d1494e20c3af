/*
 * Opens one of three render backends (none, offscreen or an SDL window), registers the render and
 * UI systems on it, and links SDL to the engine's input, clock and screen size. In window mode
 * PumpEvents turns SDL events into queued input and then decides whether to pause; NextFrameDelta
 * measures the frame and Pace sleeps off what is left of it. Those two share lastTick_, so Pace
 * must come after NextFrameDelta within a frame. The other modes take no events, never sleep and
 * advance by a fixed step.
 */
#include "app/lib/Display.hpp"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/NullBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlOffscreenBackend.hpp"
#include "engine/render/SdlWindowBackend.hpp"
#include "engine/ui/UiSystem.hpp"

namespace app {
namespace {
// Runs without a window advance by this step whatever the real time spent, so their timing does
// not depend on the machine's speed.
constexpr float kFixedFrame = 1.0f / 60.0f;

constexpr const char* kNoDisplay =
    "no display to open a window on (use --headless to play without one, or --screenshot FILE to render offscreen)";

// A display to show a window on, or a video driver asked for by name.
bool HasDisplay() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // A variable that is set but empty counts as unset.
  auto set = [](const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#else
  return true;
#endif
}

double Seconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

// Headless wins when both options are given, so a screenshot path does not bring up the offscreen
// renderer.
Display::Mode Display::ModeFor(const AppOptions& o) {
  if (o.headless) return Mode::Headless;
  if (!o.screenshot.empty()) return Mode::Offscreen;
  return Mode::Window;
}

Display::Display(engine::Engine& engine, const AppOptions& options)
    : engine_(engine), options_(options), mode_(ModeFor(options)) {}

Display::~Display() {
  // The engine may already be gone (the app destroys it first, so game objects let go of their
  // voices and textures before the devices close).
  if (engine::Engine::Exists() && &engine::Engine::Get() == &engine_) {
    // The engine holds plain pointers to these systems, so they are taken out of it before they
    // are destroyed.
    if (ui_) engine_.RemoveSystem(ui_.get());
    if (render_) engine_.RemoveSystem(render_.get());
  }
  ui_.reset();
  render_.reset();
  // window_ and null_ point into the object backend_ owns, so they are cleared before it goes. The
  // backend is released last because both systems were built on it.
  window_ = nullptr;
  null_ = nullptr;
  backend_.reset();
}

// Nothing is registered with the engine until a backend exists, so a false return leaves no system
// behind in it. The caller may pass a null error.
bool Display::Open(std::string* error) {
  int w = options_.windowWidth, h = options_.windowHeight;
  switch (mode_) {
    case Mode::Headless: {
      auto null = std::make_unique<engine::NullBackend>(w, h);
      // The typed pointer is kept because ApplyScreenSize later needs the null backend's own
      // Resize.
      null_ = null.get();
      backend_ = std::move(null);
      break;
    }
    case Mode::Offscreen: {
      std::string why;
      backend_ = engine::SdlOffscreenBackend::Create(w, h, &why);
      if (!backend_) {
        if (error) *error = "cannot render offscreen: " + why;
        return false;
      }
      break;
    }
    case Mode::Window: {
      // Checked before SDL probes its drivers, which would print their own complaints.
      if (!HasDisplay()) {
        if (error) *error = kNoDisplay;
        return false;
      }
      std::string why;
      engine::WindowConfig config;
      config.width = w;
      config.height = h;
      config.fullscreen = options_.fullscreen;
      config.vsync = true;
      auto window = engine::SdlWindowBackend::Create(config, &why);
      if (!window) {
        if (error) *error = why + " (use --headless, or --screenshot FILE to render without a display)";
        return false;
      }
      // With no display SDL falls back to a driver that shows nothing: a window nobody sees is
      // no window. Asked for by name (SDL_VIDEODRIVER), such a driver is the caller's choice.
      const char* driver = SDL_GetCurrentVideoDriver();
      const std::string name = driver ? driver : "";
      if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        if (error) *error = kNoDisplay;
        return false;
      }
      window_ = window.get();
      backend_ = std::move(window);
      SDL_RendererInfo info{};
      // Vsync was only requested above; the renderer's flags tell whether it was granted, and Pace
      // relies on that answer.
      vsync_ = SDL_GetRendererInfo(window_->Renderer(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
      // Touches are pointers of their own; SDL must not also turn them into mouse clicks.
      SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
      // Has to follow the assignment of window_, since RefreshSize returns at once without one.
      RefreshSize();
      break;
    }
  }
  render_ = std::make_unique<engine::RenderSystem>(backend_.get());
  ui_ = std::make_unique<engine::UiSystem>(backend_.get());
  render_->SetOverlay([this](engine::RenderBackend& b) { notices_.Draw(b); });
  engine_.AddSystem(render_.get());
  engine_.AddSystem(ui_.get());
  // The first frame's time is measured from here, which leaves out the time spent opening the
  // window.
  lastTick_ = SDL_GetPerformanceCounter();
  return true;
}

// Mouse events come in window points while drawing uses pixels, and on a high-density screen these
// differ. Sizes are held to at least 1, so the ratios never divide by zero. If the output size
// cannot be read, the previous sizes stay.
void Display::RefreshSize() {
  if (!window_) return;
  int pw = 1, ph = 1, ww = 1, wh = 1;
  if (SDL_GetRendererOutputSize(window_->Renderer(), &pw, &ph) != 0) return;
  SDL_GetWindowSize(window_->Window(), &ww, &wh);
  pixelW_ = static_cast<float>(std::max(1, pw));
  pixelH_ = static_cast<float>(std::max(1, ph));
  pointW_ = static_cast<float>(std::max(1, ww));
  pointH_ = static_cast<float>(std::max(1, wh));
  engine::Screen::SetSize(pw, ph, pixelW_ / pointW_);
}

// SDL counts y down from the top and the engine counts it up from the bottom. With 1600 x 1200
// pixels on an 800 x 600 window, point (100, 50) scales to (200, 100) and becomes (200, 1099).
engine::Vector2 Display::PointToPixels(float x, float y) const {
  float sx = pixelW_ / pointW_, sy = pixelH_ / pointH_;
  return {x * sx, pixelH_ - 1.0f - y * sy};
}

bool Display::PumpEvents() {
  if (mode_ != Mode::Window) return true;
  // Slots of fingers lifted in the previous batch are freed only now. A touch that starts in the
  // same batch as a release therefore gets another slot, and the two do not share a pointer id.
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingerLifted_[static_cast<size_t>(i)]) fingerUsed_[static_cast<size_t>(i)] = fingerLifted_[static_cast<size_t>(i)] = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // Judged once per batch: a window flickers hidden and shown while it is being set up.
  UpdatePause();
  return !closed_;
}

// Lifted slots are skipped in the search, so a new touch that reuses an SDL finger id is not
// mistaken for the old one. Only a finger going down may claim a slot; a move or release of an
// unknown finger yields -1 and is dropped.
int Display::FingerSlot(SDL_FingerID finger, bool claim) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingerUsed_[static_cast<size_t>(i)] && !fingerLifted_[static_cast<size_t>(i)] &&
        fingers_[static_cast<size_t>(i)] == finger)
      return i;
  if (!claim) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!fingerUsed_[static_cast<size_t>(i)]) {
      fingerUsed_[static_cast<size_t>(i)] = true;
      fingers_[static_cast<size_t>(i)] = finger;
      return i;
    }
  return -1;  // more fingers than we track: ignored
}

void Display::ApplyScreenSize(int width, int height, float pixelScale) {
  // Only the null backend is resized here, and only when the size really differs; the engine's
  // screen size is set either way.
  if (null_ && (null_->Width() != width || null_->Height() != height)) null_->Resize(width, height);
  engine::Screen::SetSize(width, height, pixelScale);
}

void Display::HandleEvent(const SDL_Event& e) {
  using engine::PointerEvent;
  const bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                       e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP;
  // Keys are not filtered here but further down, so the function-key shortcuts still work when
  // live input is off.
  if (pointer && !liveInput_) return;
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      background_ = true;
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: RefreshSize(); break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The paused wait handles events without drawing, so an uncovered window has to be
          // repainted here.
          if (paused_) Redraw();
          break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || paused_) break;
      engine::Vector2 p = PointToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Drops a change that repeats the known state. After a pause has cleared mouseHeld_, for
      // example, the late release of the button is ignored instead of reaching the game as a
      // second Up.
      if (down == mouseHeld_) break;
      mouseHeld_ = down;
      engine::Input::QueuePointer({down ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0, p, true});
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID || paused_) break;
      engine::Vector2 p = PointToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // A drag is sent as a move of pointer 0, the one that went down; without a held button only
      // the mouse position changes.
      if (mouseHeld_)
        engine::Input::QueuePointer({PointerEvent::Type::Move, 0, p, true});
      else
        engine::Input::QueueMouseMove(p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (paused_) break;
      int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      // Normalised to the window: 0..1 across, from the top.
      engine::Vector2 p{e.tfinger.x * pixelW_, pixelH_ - 1.0f - e.tfinger.y * pixelH_};
      auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                  : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                           : PointerEvent::Type::Move;
      // Pointer 0 belongs to the mouse, so slot 0 is sent as pointer 1.
      engine::Input::QueuePointer({type, slot + 1, p, false});
      // The slot is marked and not freed, which keeps its id reserved until the next PumpEvents.
      if (e.type == SDL_FINGERUP) fingerLifted_[static_cast<size_t>(slot)] = true;
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      SDL_Keycode key = e.key.keysym.sym;
      bool down = e.type == SDL_KEYDOWN;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
      if (key == SDLK_F10 || key == SDLK_F11 || key == SDLK_F12 || (enter && alt)) {
        // Shortcuts act on the first press only. Their repeats and releases stop here, so the game
        // does not see F10, F11 or F12.
        if (!down || e.key.repeat) break;
        if (key == SDLK_F10) render_->frameTime().Toggle();
        else if (key == SDLK_F12) TakeScreenshot();
        else ToggleFullscreen();
        break;
      }
      if (e.key.repeat || paused_ || !liveInput_) break;
      engine::Input::QueueKey({static_cast<int>(key), down});
      break;
    }
    default:
      break;
  }
}

void Display::UpdatePause() {
  // Any one of the three reasons pauses, and all must be gone before play resumes. The early
  // return below keeps the callback and the input reset to real changes.
  bool pause = !focused_ || minimized_ || background_;
  if (pause == paused_) return;
  paused_ = pause;
  notices_.SetPaused(pause);
  if (pause && mode_ == Mode::Window) Redraw();  // the banner shows at once
  if (pause && liveInput_) {
    // Held pointers and keys are let go: the release will never be seen.
    engine::Input::CancelAll();
    mouseHeld_ = false;
    // Marks every finger in use as lifted: its later moves find no slot, and the next PumpEvents
    // frees them all.
    fingerLifted_ = fingerUsed_;
  } else if (!pause) {
    lastTick_ = SDL_GetPerformanceCounter();  // the pause is not game time
  }
  // Called last, when input has been let go or the clock restarted, so the listener sees the
  // finished change.
  if (onPause_) onPause_(pause);
}

void Display::WaitWhilePaused() {
  if (mode_ != Mode::Window) return;
  SDL_Event e;
  // Sleeps until an event arrives or 100 ms pass, so a paused game does not spin the processor yet
  // still returns regularly to its caller.
  if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
  UpdatePause();
}

void Display::Redraw() {
  // The back buffer is undefined after a present, so a paused window repaints by drawing the
  // unchanged world again.
  if (!render_ || !backend_) return;
  // The step fraction is unchanged while no time passes, so both systems draw the same moment as
  // before.
  render_->Render(engine::Time::fixedStepFraction());
  if (ui_) ui_->Render(engine::Time::fixedStepFraction());
  render_->EndFrame();
}

float Display::NextFrameDelta() {
  if (mode_ != Mode::Window) return kFixedFrame;
  std::uint64_t now = SDL_GetPerformanceCounter();
  auto dt = static_cast<float>(Seconds(now - lastTick_));
  lastTick_ = now;
  // Notices get the real elapsed time, before the limits below are applied, so they run on wall
  // time even through a stall.
  notices_.Advance(dt);
  // The negated test catches NaN as well as zero. The step is then about 0.00017 s, so the caller
  // still receives a positive time.
  if (!(dt > 0.0f)) return kFixedFrame * 0.01f;
  // After a long stall the game falls behind real time and does not jump ahead by the whole gap.
  return dt > kMaxFrame ? kMaxFrame : dt;
}

void Display::Pace() {
  if (mode_ != Mode::Window) return;
  // A frame rate of zero or less means none was set, and 60 is used.
  int fps = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60;
  double target = 1.0 / fps;
  double spent = Seconds(SDL_GetPerformanceCounter() - lastTick_);
  // A driver may claim vsync and not block (virtual displays); many quick frames in a row say so.
  if (vsync_) {
    // At 60 frames a second the target is 16.7 ms, so a frame under about 4.2 ms counts as quick.
    // From the 30th in a row the sleep below takes over; one slower frame resets the count and
    // trusts vsync again. The sleep is not part of spent, so it does not reset the count itself.
    quickFrames_ = spent < target * 0.25 ? quickFrames_ + 1 : 0;
    if (quickFrames_ < 30) return;
  }
  double rest = target - spent;
  // SDL_Delay takes whole milliseconds and the fraction is cut off: with 5 ms spent of 16.7, it
  // sleeps 11 ms.
  if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
}

bool Display::WriteScreenshot(const std::string& path, std::string* error) {
  if (!backend_) {
    if (error) *error = "nothing was drawn";
    return false;
  }
  return backend_->SavePng(path, error);
}

void Display::TakeScreenshot() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &utc);
  std::filesystem::path folder = std::filesystem::path(engine::Application::persistentDataPath()) / "screenshots";
  std::filesystem::path file = folder / (std::string("blinkbow-") + stamp + ".png");
  std::error_code ec;
  // The stamp is only exact to the second, so a further shot within that second gets "-2", then
  // "-3" and so on up to "-99".
  for (int n = 2; std::filesystem::exists(file, ec) && n < 100; ++n)
    file = folder / (std::string("blinkbow-") + stamp + "-" + std::to_string(n) + ".png");
  const std::string name = file.filename().string();
  // The request is answered through a callback, so name is captured by copy and outlives this
  // function. The console gets the text passed back, while the on-screen note shows just the file
  // name.
  render_->RequestScreenshot(file.string(), [this, name](bool ok, const std::string& what) {
    if (ok) {
      std::fprintf(stdout, "blinkbow: screenshot saved to %s\n", what.c_str());
      notices_.ShowNote(AppNotices::Text("App.ScreenshotSaved", "Screenshot saved") + ": " + name);
    } else {
      std::fprintf(stderr, "blinkbow: screenshot not saved: %s\n", what.c_str());
      notices_.ShowNote("Screenshot not saved: " + what);
    }
  });
}

void Display::ToggleFullscreen() {
  if (!window_) return;
  std::string error;
  if (!window_->SetFullscreen(!window_->IsFullscreen(), &error)) std::fprintf(stderr, "blinkbow: %s\n", error.c_str());
  // The sizes are read again whether or not the switch worked, so pointer scaling matches the
  // window as it now is.
  RefreshSize();
}

}  // namespace app
