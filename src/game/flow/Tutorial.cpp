/*
 * Guides the player through two kills, each with its own panel, text and analytics step, and
 * offers the choice of controls meanwhile. Awake wires the buttons; Start finds the managers and
 * launches ILoop, which watches LevelManager's kill count. The control buttons act on their own
 * path: they switch the live input, save the choice in the profile and repaint.
 */
#include "game/flow/Tutorial.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Label.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/localization/LocManager.hpp"
#include "game/profile/ControlTypes.hpp"
#include "game/ui/ButtonBinding.hpp"
#include "platform/Analytics.hpp"

namespace game {

void TutorialContainerUi::Fields(engine::FieldVisitor& v) {
  v("gameObject", gameObject);
  v("button", button);
  v("delayToShowButton", delayToShowButton);
}

// The panel is not a component itself, so the host runs its delay. The button is hidden first and
// returns after delayToShowButton seconds.
void TutorialContainerUi::Open(engine::Component& host) {
  if (gameObject) gameObject->SetActive(true);
  if (button) button->SetActive(false);
  host.StartRoutine(IDelayShowContinue());
}

void TutorialContainerUi::Close() {
  if (gameObject) gameObject->SetActive(false);
}

// Reads the panel's members after the wait, so the panel must live as long as the host's routine;
// here both panels are members of the Tutorial that hosts them.
engine::Routine TutorialContainerUi::IDelayShowContinue() {
  co_await engine::WaitSeconds(delayToShowButton);
  if (button) button->SetActive(true);
}

void Tutorial::Fields(engine::FieldVisitor& v) {
  v("controlsContainerUi", controlsContainerUi);
  v("teleportContainerUi", teleportContainerUi);
  v("tutorialText", tutorialText);
  v("tapButton", tapButton);
  v("joystickButton", joystickButton);
  v("chosenColor", chosenColor);
  v("otherColor", otherColor);
}

void Tutorial::Awake() {
  BindClick<&Tutorial::_OnTapControlsPressed>(tapButton, this);
  BindClick<&Tutorial::_OnJoystickControlsPressed>(joystickButton, this);
  BindCloseOnClick<&Tutorial::controlsContainerUi>();
  BindCloseOnClick<&Tutorial::teleportContainerUi>();
}

template <TutorialContainerUi Tutorial::*Panel>
void Tutorial::BindCloseOnClick() {
  TutorialContainerUi& panel = this->*Panel;
  // A panel without a usable button gets no click handler and stays open until ILoop closes it.
  engine::Button* b = panel.button ? panel.button->GetComponent<engine::Button>() : nullptr;
  if (!b) return;
  // The panel is named by the member, so the callback holds just a handle (kept inline).
  b->onClick.push_back([self = engine::Ref<Tutorial>(this)] {
    Tutorial* t = self.get();
    if (!t) return;
    AudioManager::PlayButtonClick();
    (t->*Panel).Close();
  });
}

void Tutorial::Start() {
  gameManager = GameManager::Instance;
  levelManager = LevelManager::Instance;
  // Without both managers there is nothing to follow, and the panels stay as the scene left them.
  if (!gameManager || !levelManager) return;
  // Hides panels the scene may have left active; ILoop opens each at its step.
  controlsContainerUi.Close();
  teleportContainerUi.Close();
  ShowChoice();
  // The label holds each step's text in turn: room for the longest from the start.
  if (tutorialText) {
    std::size_t longest = tutorialText->text.size();
    for (auto [id, english] : {std::pair{kKillTextId, kKillText}, std::pair{kTeleportTextId, kTeleportText}})
      longest = std::max({longest, LocManager::Get(id).size(), std::char_traits<char>::length(english)});
    tutorialText->text.reserve(longest);
  }
  StartRoutine(ILoop());
}

void Tutorial::SetText(const char* locId, const char* english) {
  if (!tutorialText) return;
  // The table's text in the player's language; the English words when the table lacks the ID.
  const std::string& localized = LocManager::Get(locId);
  if (localized.empty())
    tutorialText->text = english;
  else
    tutorialText->text = localized;
  LocManager::UpdateTMP(*tutorialText);
}

// Progress depends on kills alone: closing a panel by its button does not advance a step, and a
// step can finish with its panel still open.
engine::Routine Tutorial::ILoop() {
  auto analytics = []() -> platform::Analytics& { return platform::Analytics::Current(); };
  controlsContainerUi.Open(*this);
  SetText(kKillTextId, kKillText);
  analytics().TutorialStepStarted(kStepKill1);
  // Builds a test that turns true once the kill count differs from the given one. Not-equal is
  // enough because LevelManager only ever raises the count. A vanished level controller also
  // passes, so the routine does not wait for kills that cannot come.
  auto killed = [this](int count) {
    return [this, count] { return !levelManager || levelManager->EnemiesKilledCount() != count; };
  };
  // Each wait checks from this frame on: a count already there ends it without a frame's delay.
  if (!killed(0)()) co_await engine::WaitUntil(killed(0));
  analytics().TutorialStepCompleted();
  co_await engine::WaitSeconds(kPauseAfterFirstKill);

  teleportContainerUi.Open(*this);
  SetText(kTeleportTextId, kTeleportText);
  analytics().TutorialStepStarted(kStepKill2);
  // Not 1: two enemies dying in one frame (0 -> 2) complete this step as soon as it starts.
  if (!killed(1)()) co_await engine::WaitUntil(killed(1));
  analytics().TutorialStepCompleted();
  if (tutorialText) tutorialText->text.clear();
  // Closes both, since the player may have dismissed neither.
  controlsContainerUi.Close();
  teleportContainerUi.Close();
  finished_ = true;
}

// Takes the choice from the profile, not from the button pressed, so callers must save the new
// control type first.
void Tutorial::ShowChoice() {
  // The level controller's rule: only "Tap" picks the tap mode.
  const bool tap = gameManager && gameManager->playerData.ControlType.value_or("") == ControlTypes::Tap;
  auto paint = [](engine::Button* b, engine::Color c) {
    // A missing button or graphic is skipped, and the other button is still painted.
    if (engine::Graphic* face = b ? b->targetGraphic.get() : nullptr) face->color = c;
  };
  paint(tapButton.get(), tap ? chosenColor : otherColor);
  paint(joystickButton.get(), tap ? otherColor : chosenColor);
}

// The running level changes input at once, while the saved type decides the mode in later levels.
// ShowChoice comes last because it reads the saved value back.
void Tutorial::_OnTapControlsPressed() {
  AudioManager::PlayButtonClick();
  if (levelManager) levelManager->ChangeInputToTap();
  if (gameManager) gameManager->playerData.SetControlType_Command(std::string(ControlTypes::Tap));
  ShowChoice();
}

// Same order as the tap handler. The stored type is not Tap, so LevelManager::Init will pick the
// drag mode in the next level too.
void Tutorial::_OnJoystickControlsPressed() {
  AudioManager::PlayButtonClick();
  if (levelManager) levelManager->ChangeInputToJoystick();
  if (gameManager) gameManager->playerData.SetControlType_Command(std::string(ControlTypes::Joystick));
  ShowChoice();
}

}  // namespace game
