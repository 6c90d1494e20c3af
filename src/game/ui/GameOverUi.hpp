#pragma once
// Shown after the player died: the match's records beside the best ones, the coins collected
// before death credited as on the level-complete screen, and the way back to the menu.
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class RecordsContainer;

class GameOverUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(GameOverUi)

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
