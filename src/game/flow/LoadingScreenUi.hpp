#pragma once
// The loading screen of the UI root: every scene change after start-up goes through it. It shows
// the background load's progress as a whole percentage, calls back when the scene is in, and
// fades itself out.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.hpp"
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Label;
struct AsyncOperation;
}  // namespace engine

namespace game {

class LoadingScreenUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(LoadingScreenUi)
  using OnLoadComplete = std::function<void()>;

  engine::Ref<engine::Label> progressText;
  /// Raised after the callback when the scene could not be built (a broken file): the scene
  /// name and the loader's message. The current scene stays.
  std::function<void(const std::string& scene, const std::string& error)> onLoadFailed;

  /// Shows the screen at once at 0% and starts loading `scene` (replacing the current scene;
  /// the kept-alive objects stay).
  void Init(const std::string& scene, OnLoadComplete callback);

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine ILoad(std::string sceneName, OnLoadComplete callback);
  /// "{0}%" with the integer part of t x 100.
  void SetProgress(float t);
};

}  // namespace game
