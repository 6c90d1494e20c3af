#pragma once
// Presents an item given for free, full screen: the player receives it without losing coins
// (an item not owned yet has its price added and then taken), wears it at once, and sees the
// "tap to continue" hint after a second.
#include <functional>

#include "engine/core/Routine.hpp"
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine

namespace game {

class ItemData;

class ItemPresentScreenUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(ItemPresentScreenUi)

  static constexpr float kHintDelay = 1.0f;  // seconds

  engine::Ref<engine::Image> mainIcon;
  engine::Ref<engine::SceneObject> tapToContinue;
  /// Raised by the OK button; nothing in the game sets it.
  std::function<void()> returnCallback;
  /// The full-screen tap that continues, and the OK button.
  engine::Ref<engine::Button> continueButton;
  engine::Ref<engine::Button> okButton;

  void Init(const ItemData* item);
  void _OnContinuePressed();
  void OnOkButtonClicked();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine IShowHint();
};

}  // namespace game
