#pragma once
// Shown after the player entered the door: names the level just finished, shows the match's
// records beside the best ones, credits the coins collected in the level (with the counter's
// fly-in) and leads back to the menu. After the tutorial level it presents the first free item.
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class RecordsContainer;

class LevelCompleteUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(LevelCompleteUi)

  /// The item given for finishing the tutorial.
  static constexpr const char* kTutorialRewardItem = "hat_cap";

  engine::Ref<engine::Label> levelText;
  engine::Ref<engine::Label> totalCoins;
  engine::Ref<RecordsContainer> records;
  engine::Ref<engine::Button> continueButton;

  void _OnContinuePressed();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnOpen() override;
};

}  // namespace game
