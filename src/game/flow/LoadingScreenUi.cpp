#include "game/flow/LoadingScreenUi.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/ui/Label.hpp"

namespace game {

void LoadingScreenUi::Init(const std::string& scene, OnLoadComplete callback) {
  SetProgress(0);
  Show(true, false, kDefaultFade);
  StopAllRoutines();  // a newer load replaces the one in flight
  StartRoutine(ILoad(scene, std::move(callback)));
}

engine::Routine LoadingScreenUi::ILoad(std::string sceneName, OnLoadComplete callback) {
  std::shared_ptr<engine::AsyncOperation> op = engine::Engine::Get().scenes().LoadSceneAsync(sceneName);
  // A load refused at once (no such scene) reports on the next frame: the caller switches its
  // screens after starting the load, and would otherwise switch them over the fallback.
  if (op->isDone) co_await engine::NextFrame();
  bool raised = false;
  while (!op->isDone) {
    co_await engine::NextFrame();
    if (!raised) {
      // Screens opened in the same frame as the load (the HUD) were created after this one:
      // stay drawn above them.
      transform().SetAsLastSibling();
      raised = true;
    }
    // Polled only while loading: the switch's final 1 never shows, the last value stays.
    if (!op->isDone) SetProgress(op->progress);
  }
  // A failed load (the scene is broken) lands here too: the screen must not stay up for ever.
  if (callback) callback();
  Show(false, true, kDefaultFade);
  if (!op->error.empty() && onLoadFailed) onLoadFailed(sceneName, op->error);
}

void LoadingScreenUi::SetProgress(float t) {
  if (!progressText) return;
  const float percent = std::isfinite(t) ? t * 100.0f : 0.0f;
  progressText->text = std::to_string(static_cast<int>(percent)) + "%";
}

void LoadingScreenUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("progressText", progressText);
}

}  // namespace game
