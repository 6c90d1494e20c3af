#pragma once
// The tutorial's message screen: a text and the callback its confirmation runs (the screen's
// own steps and OK button come with the tutorial).
#include <functional>
#include <string>

#include "engine/ui/Label.hpp"
#include "game/ui/BaseScreenUi.hpp"

namespace game {

class TutorialUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(TutorialUi)

  engine::Ref<engine::Label> tutorialText;
  std::function<void()> returnCallback;

  /// The text to show and what to call once the player confirms (may be empty).
  void Init(const std::string& text, std::function<void()> callback) {
    if (tutorialText) tutorialText->text = text;
    returnCallback = std::move(callback);
  }

  void Fields(engine::FieldVisitor& v) override {
    BaseScreenUi::Fields(v);
    v("tutorialText", tutorialText);
  }
};

}  // namespace game
