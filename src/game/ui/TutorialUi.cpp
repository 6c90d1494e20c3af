#include "game/ui/TutorialUi.hpp"

#include "engine/ui/Label.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/ui/ButtonBinding.hpp"

namespace game {

void TutorialUi::Awake() { BindClick<&TutorialUi::OnOkButtonClicked>(okButton, this); }

void TutorialUi::Init(const std::string& text, std::function<void()> callback) {
  if (tutorialText) tutorialText->text = text;
  returnCallback = std::move(callback);
}

void TutorialUi::OnOkButtonClicked() {
  AudioManager::PlayButtonClick();
  Show(false, true, kCloseFade);
  if (returnCallback) {
    // A callback may Init the screen again with a new one: call a copy.
    const std::function<void()> callback = returnCallback;
    callback();
  }
}

void TutorialUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("tutorialText", tutorialText);
  v("okButton", okButton);
}

}  // namespace game
