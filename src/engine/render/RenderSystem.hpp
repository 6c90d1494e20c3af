#pragma once
// Draws the world each frame (frame step 5) through the main camera and presents at the end of
// the frame (step 6).
//
// Render begins the backend's frame with the camera's background (solid colour or sky gradient),
// syncs engine::Screen to the backend's drawable size, then draws every enabled renderer of the
// active and keep-alive scenes that the camera's culling mask admits, ordered by (sortingLayer,
// sortingOrder, creation order; sorted again only when that order changed). Systems added after this one (the UI) draw over the world in
// their own Render. EndFrame takes a requested screenshot, draws the frame-time readout on top
// and ends the backend's frame (a window presents). No camera: the frame is cleared to black.
// The steady state allocates nothing: the draw list and scratch buffers keep their capacity.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/render/FrameTimeOverlay.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class RenderBackend;

class RenderSystem final : public EngineSystem {
 public:
  /// Makes the built-in textures (TextureLibrary) on the backend.
  explicit RenderSystem(RenderBackend* backend = nullptr);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// The render system constructed last and still alive, or null.
  static RenderSystem* Instance();

  RenderBackend* backend() const { return backend_; }
  void SetBackend(RenderBackend* backend);

  void Render(float fraction) override;
  void EndFrame() override;

  FrameTimeOverlay& frameTime() { return overlay_; }
  using ScreenshotDone = std::function<void(bool ok, const std::string& pathOrError)>;
  /// Saves the next finished frame (world and UI, without the frame-time readout) as a PNG.
  void RequestScreenshot(std::string path, ScreenshotDone done = {});

  /// Drawn over every finished frame, after a requested screenshot was taken and before the
  /// frame-time readout: the app's own notices (paused, screenshot saved).
  using OverlayDrawer = std::function<void(RenderBackend&)>;
  void SetOverlay(OverlayDrawer drawer) { appOverlay_ = std::move(drawer); }

  /// Renderers drawn by the last Render, in drawing order.
  const std::vector<Renderer*>& drawList() const { return drawList_; }

 private:
  static constexpr std::size_t kReservedRenderers = 2048;
  static constexpr std::size_t kReservedLinePoints = 512;

  RenderBackend* backend_ = nullptr;
  std::vector<Renderer*> drawList_;
  // Every enabled renderer in drawing order, kept from frame to frame: rebuilt when one joins or
  // leaves, re-sorted only when a sorting key changed.
  std::vector<Renderer*> sorted_;
  std::uint64_t sortedVersion_ = ~std::uint64_t{0};
  RenderScratch scratch_;
  FrameTimeOverlay overlay_;
  OverlayDrawer appOverlay_;
  bool frameOpen_ = false;
  std::string shotPath_;
  ScreenshotDone shotDone_;
  bool shotPending_ = false;
};

}  // namespace engine
