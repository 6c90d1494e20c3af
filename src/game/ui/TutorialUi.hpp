#pragma once
// A message screen with an OK button: shows a text and, on OK, fades out and calls back.
#include <functional>
#include <string>

#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class TutorialUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(TutorialUi)

  static constexpr float kCloseFade = 0.2f;  // seconds

  engine::Ref<engine::Label> tutorialText;
  engine::Ref<engine::Button> okButton;
  std::function<void()> returnCallback;

  /// The text to show and what to call once the player has pressed OK (may be empty).
  void Init(const std::string& text, std::function<void()> callback);
  void OnOkButtonClicked();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
