/*
 * Keeps the enabled renderers in drawing order and draws those the main camera admits. Render
 * opens a backend frame and sets frameOpen_; EndFrame closes it, and leaves the backend alone if
 * no frame is open. sorted_ carries over between frames, while drawList_ is filtered from it anew
 * in each Render.
 */
#include "engine/render/RenderSystem.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderScenes.hpp"
#include "engine/render/TextureLibrary.hpp"

namespace engine {
namespace {
RenderSystem* g_instance = nullptr;
}

RenderSystem::RenderSystem(RenderBackend* backend) {
  g_instance = this;
  // Lists and scratch sized for a busy level, so renderers spawned in play (effects, arrows,
  // labels) and longer lines do not grow them.
  drawList_.reserve(kReservedRenderers);
  sorted_.reserve(kReservedRenderers);
  scratch_.Reserve(kReservedLinePoints);
  SetBackend(backend);
}

RenderSystem::~RenderSystem() {
  // Destroying an older system must not unregister a newer one that has taken its place.
  if (g_instance == this) g_instance = nullptr;
}

RenderSystem* RenderSystem::Instance() { return g_instance; }

void RenderSystem::SetBackend(RenderBackend* backend) {
  backend_ = backend;
  // A frame begun on the previous backend is not ended on the new one; EndFrame skips drawing
  // until Render has begun a frame here.
  frameOpen_ = false;
  if (!backend_) return;
  TextureLibrary::AddBuiltins(*backend_);
  Screen::SetSize(backend_->Width(), backend_->Height(), backend_->PixelScale());
}

void RenderSystem::Render(float) {
  // Emptied before the early returns, so no renderers from an earlier frame stay listed when there
  // is no backend or camera.
  drawList_.clear();
  if (!backend_) return;
  Camera* cam = Camera::main();
  if (!cam)
    backend_->BeginFrame(Color::black());
  else if (cam->clearFlags == CameraClear::SkyGradient)
    backend_->BeginFrame(cam->skyTop, cam->skyBottom);
  else
    backend_->BeginFrame(cam->backgroundColor);
  frameOpen_ = true;
  // The backend learns its drawable size when a frame begins; the world and the UI drawn this
  // frame use that size.
  Screen::SetSize(backend_->Width(), backend_->Height(), backend_->PixelScale());
  if (!cam) return;

  CameraView view = cam->View(static_cast<float>(backend_->Width()), static_cast<float>(backend_->Height()));
  auto mask = static_cast<std::uint32_t>(cam->cullingMask);
  // sorted_ holds plain pointers, so it must be refilled whenever the enabled set changes, before
  // anything reads through them.
  if (sortedVersion_ != Renderer::EnabledVersion()) {
    if (Renderer::Enabled().size() > sorted_.capacity()) {
      // Past the reserve: double, so that a growing scene reallocates rarely.
      sorted_.reserve(Renderer::Enabled().size() * 2);
      drawList_.reserve(Renderer::Enabled().size() * 2);
    }
    sorted_.assign(Renderer::Enabled().begin(), Renderer::Enabled().end());
    sortedVersion_ = Renderer::EnabledVersion();
    std::sort(sorted_.begin(), sorted_.end(), Renderer::DrawsBefore);
  } else if (!std::is_sorted(sorted_.begin(), sorted_.end(), Renderer::DrawsBefore)) {
    std::sort(sorted_.begin(), sorted_.end(), Renderer::DrawsBefore);  // a sorting key changed
  }
  for (Renderer* r : sorted_) {
    const SceneObject& obj = r->gameObject();
    // The range test comes first because shifting a 32-bit mask by a negative amount or by 32 or
    // more is undefined.
    if (obj.layer < 0 || obj.layer > 31 || !((mask >> obj.layer) & 1u) || !InDrawnScene(obj)) continue;
    drawList_.push_back(r);
  }
  RenderContext ctx{*backend_, view, scratch_};
  for (Renderer* r : drawList_) r->Draw(ctx);
}

void RenderSystem::RequestScreenshot(std::string path, ScreenshotDone done) {
  shotPath_ = std::move(path);
  shotDone_ = std::move(done);
  shotPending_ = true;
}

void RenderSystem::EndFrame() {
  // Sampled before the early return, so frame times are recorded even when nothing is drawn.
  overlay_.Sample(Time::unscaledDeltaTime());
  if (!backend_ || !frameOpen_) return;
  frameOpen_ = false;
  if (shotPending_) {
    shotPending_ = false;
    std::string error;
    bool ok = backend_->SavePng(shotPath_, &error);
    if (shotDone_) shotDone_(ok, ok ? shotPath_ : error);
    shotDone_ = {};
  }
  if (appOverlay_) appOverlay_(*backend_);
  overlay_.Draw(*backend_);
  backend_->EndFrame();
}

}  // namespace engine
