#pragma once
// Shown after the player died; leads back to the menu. (The records table and the coin credit
// come with the result screens.)
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
}

namespace game {

class GameOverUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(GameOverUi)

  engine::Ref<engine::Button> continueButton;

  void _OnContinuePressed();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
