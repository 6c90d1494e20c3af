// The built-in player in the tutorial level: it reads the panels as a person would and presses
// what they offer through the same pointer path as every other button.
#include "app/lib/Autoplay.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/Tutorial.hpp"
#include "game/input/PlayerInput.hpp"
#include "game/input/PlayerInput_Tap.hpp"

namespace app {

namespace {

bool Offered(const engine::Button* b) { return b && b->gameObject().activeInHierarchy() && b->IsInteractable(); }

// A panel's own delayed button ("Got it"), when that is a button and shows.
engine::Button* PanelButton(const game::TutorialContainerUi& panel) {
  engine::Button* b = panel.button ? panel.button->GetComponent<engine::Button>() : nullptr;
  return Offered(b) ? b : nullptr;
}

}  // namespace

engine::Button* Autoplay::TutorialButtonToPress() {
  game::LevelManager* level = game::LevelManager::Instance;
  if (!level) return nullptr;
  if (tutorialLevel_.get() != level) {
    // A new level: look once for its tutorial (most levels have none).
    tutorialLevel_ = level;
    tutorial_ = engine::Engine::Get().FindObjectOfType<game::Tutorial>();
    controlsChosen_ = false;
    tutorialInput_ = level->playerInput();
  }
  game::Tutorial* t = tutorial_.get();
  if (!t || level->ending()) return nullptr;
  // The choice is made once it has replaced the level's input mode (the click went through).
  if (level->playerInput() != tutorialInput_.get()) controlsChosen_ = true;
  // The scheme it plays (chosen in the settings beforehand) is the one it confirms here.
  if (!controlsChosen_) {
    const bool tap = dynamic_cast<const game::PlayerInput_Tap*>(level->playerInput()) != nullptr;
    engine::Button* choice = tap ? t->tapButton.get() : t->joystickButton.get();
    if (Offered(choice)) return choice;
  }
  if (engine::Button* b = PanelButton(t->controlsContainerUi)) return b;
  if (engine::Button* b = PanelButton(t->teleportContainerUi)) return b;
  return nullptr;
}

bool Autoplay::TutorialChoicePending() const {
  const game::Tutorial* t = tutorial_.get();
  if (!t || t->finished()) return false;
  if ((t->joystickButton || t->tapButton) && !controlsChosen_) return true;
  // An open panel that closes by its own button is read and closed before play goes on.
  for (const game::TutorialContainerUi* panel : {&t->controlsContainerUi, &t->teleportContainerUi})
    if (panel->gameObject && panel->gameObject->activeInHierarchy() && panel->button &&
        panel->button->GetComponent<engine::Button>())
      return true;
  return false;
}

}  // namespace app
