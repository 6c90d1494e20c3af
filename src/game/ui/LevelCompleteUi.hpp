#pragma once
// Shown after the player entered the door: names the level just finished and leads back to the
// menu. (The records table and the coin credit come with the result screens.)
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class LevelCompleteUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(LevelCompleteUi)

  engine::Ref<engine::Label> levelText;
  engine::Ref<engine::Button> continueButton;

  void _OnContinuePressed();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnOpen() override;
};

}  // namespace game
