#pragma once
// Where frames go, and where input comes from, for the three ways the app runs:
//   Window     a resizable SDL window (vsync), real frame time, SDL events turned into engine
//              input; pauses while the window is in the background;
//   Offscreen  --screenshot: SDL's software renderer into memory, no display, 1/60 s frames;
//   Headless   --headless: the null backend, no SDL video at all, 1/60 s frames.
// It owns the backend, the render system and the UI system (added to the engine in that order,
// so the UI draws over the world).
//
// Input conversion (window mode): the left mouse button is pointer 0 (fromMouse); real touches
// are pointers 1, 2, ... in the order fingers go down. SDL's window coordinates (points, y down)
// become engine screen pixels (y up) here and nowhere else. Keys reach the game as key events,
// Esc included, except the app's own: F10 frame-time readout, F11 / Alt+Enter fullscreen, F12
// screenshot into screenshots/ in the data folder.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/lib/AppNotices.hpp"
#include "app/lib/AppOptions.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class Engine;
class RenderBackend;
class NullBackend;
class RenderSystem;
class SdlWindowBackend;
class UiSystem;
}  // namespace engine

namespace app {

class Display {
 public:
  enum class Mode { Window, Offscreen, Headless };
  static Mode ModeFor(const AppOptions& options);

  Display(engine::Engine& engine, const AppOptions& options);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  /// Makes the backend and adds the systems; false with a message when it cannot.
  bool Open(std::string* error);

  Mode mode() const { return mode_; }
  engine::RenderBackend* backend() const { return backend_.get(); }
  engine::RenderSystem* renderSystem() const { return render_.get(); }

  /// Called with true when the app pauses (focus lost, minimised, sent to the background) and
  /// false when it resumes.
  void SetPauseHandler(std::function<void(bool paused)> handler) { onPause_ = std::move(handler); }

  /// Turns every pending SDL event into engine input or app actions; false once the window was
  /// closed. Does nothing outside window mode. Call once per frame: finger ids lifted during one
  /// frame are given out again from the next.
  bool PumpEvents();
  /// One event; a change of the pause state it brings applies at the end of the next pump.
  void HandleEvent(const SDL_Event& event);
  bool paused() const { return paused_; }
  bool closed() const { return closed_; }
  /// Sleeps until an event arrives (or a moment passes), redrawing if the window needs it.
  void WaitWhilePaused();

  /// Seconds the next frame advances: the real time since the last frame (at most kMaxFrame) in
  /// window mode, 1/60 s otherwise.
  float NextFrameDelta();
  /// After a frame in window mode: sleeps off the rest of the frame when vsync does not pace us.
  void Pace();

  /// The last finished frame as PNG (the offscreen backend keeps its pixels).
  bool WriteScreenshot(const std::string& path, std::string* error);
  /// F12: a UTC-timestamped file in <data folder>/screenshots/, saved at the end of the next frame.
  void TakeScreenshot();
  void ToggleFullscreen();

  /// Off: the player's pointer, touches and keys are ignored, and losing focus releases nothing
  /// (a replay feeds the input). Window actions (close, pause, F10-F12) still work.
  void SetLiveInput(bool on) { liveInput_ = on; }
  bool liveInput() const { return liveInput_; }
  /// The screen size the game sees from now until the next frame draws (a replay pins the
  /// recorded one before each frame); a headless backend takes the size too.
  void ApplyScreenSize(int width, int height, float pixelScale);

  /// The paused banner and short notes drawn over the picture.
  AppNotices& notices() { return notices_; }

  /// Window points to engine screen pixels (bottom-left origin).
  engine::Vector2 PointToPixels(float x, float y) const;

  static constexpr float kMaxFrame = 0.1f;
  static constexpr int kMaxFingers = 10;

 private:
  void RefreshSize();
  void UpdatePause();
  void Redraw();
  int FingerSlot(SDL_FingerID finger, bool claim);

  engine::Engine& engine_;
  AppOptions options_;
  Mode mode_;
  std::unique_ptr<engine::RenderBackend> backend_;
  engine::SdlWindowBackend* window_ = nullptr;  // backend_ in window mode
  engine::NullBackend* null_ = nullptr;         // backend_ in headless mode
  std::unique_ptr<engine::RenderSystem> render_;
  std::unique_ptr<engine::UiSystem> ui_;
  std::function<void(bool)> onPause_;
  AppNotices notices_;

  bool closed_ = false, paused_ = false;
  bool liveInput_ = true;
  bool focused_ = true, minimized_ = false, background_ = false;
  bool mouseHeld_ = false;
  std::array<SDL_FingerID, kMaxFingers> fingers_{};
  std::array<bool, kMaxFingers> fingerUsed_{};
  // Lifted since the last pump: the id stays taken until then, because the engine's input drops
  // a press of an id that was released in the same frame.
  std::array<bool, kMaxFingers> fingerLifted_{};
  float pixelW_ = 1, pixelH_ = 1, pointW_ = 1, pointH_ = 1;

  std::uint64_t lastTick_ = 0;
  bool vsync_ = false;
  int quickFrames_ = 0;  // frames far shorter than the target despite vsync
};

}  // namespace app
