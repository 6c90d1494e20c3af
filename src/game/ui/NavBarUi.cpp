/*
 * Turns a press on a navigation tab into a change of screen. Awake binds the first four buttons to
 * their handlers, and each of these goes through OpenTab, which plays the click, swaps the
 * screens, moves the stage camera and then marks the tab. lastActiveButton carries the state
 * between presses, so the old tab gets its press and sprite back before the new one is marked.
 * Absent buttons, screens or stage are skipped. A separate routine plays the unlock presentation,
 * whose seen flag is kept in the settings.
 */
#include "game/ui/NavBarUi.hpp"

#include <string>

#include "engine/core/Settings.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/MenuScene.hpp"
#include "game/ui/ButtonBinding.hpp"
#include "game/ui/EquipmentUi.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/StoreUi.hpp"
#include "game/ui/TutorialUi.hpp"
#include "game/ui/UIGrayscale.hpp"
#include "game/ui/UpgradesUi.hpp"

namespace game {

namespace {

void SetSprite(engine::Button& button, const engine::Sprite& sprite) {
  // A button whose target graphic is not an Image, or is not set, fails the cast and keeps its
  // look.
  if (auto* image = dynamic_cast<engine::Image*>(button.targetGraphic.get())) image->sprite = sprite;
}

}  // namespace

void NavBarUi::Awake() {
  // An unset key reads as 0, so a first run counts as not seen.
  hasSeenUnlockPresentation = engine::Settings::Current().GetInt(kSeenUnlockKey, 0) == 1;
  if (newBadge) newBadge->SetActive(false);
  // An index past the end gives an empty Ref instead of reading outside the vector, as button(3)
  // would with only three entries.
  const auto button = [&](std::size_t i) { return i < buttons.size() ? buttons[i] : engine::Ref<engine::Button>(); };
  BindClick<&NavBarUi::_OnEquipmentClicked>(button(0), this);
  BindClick<&NavBarUi::_OnMainClicked>(button(1), this);
  BindClick<&NavBarUi::_OnUpgradesButtonCliked>(button(2), this);
  BindClick<&NavBarUi::_OnStoreClicked>(button(3), this);
}

void NavBarUi::OnOpen() {
  const std::string text = "LEVEL " + std::to_string(kUnlockLevel);
  for (const auto& label : levelUnlockText)
    if (label) label->text = text;
  SetButtonEnabled(ButtonType::COMING_SOON, false);
}

engine::Button* NavBarUi::GetButton(ButtonType type) const {
  const auto i = static_cast<size_t>(type);
  // Null means the bar has no such tab. COMING_SOON is 4, so it needs a list of at least five.
  return i < buttons.size() ? buttons[i].get() : nullptr;
}

void NavBarUi::ShowScreenUi(BaseScreenUi* screen) {
  if (!gameUi) return;
  BaseScreenUi* tabs[] = {gameUi->equipmentUi(), gameUi->mainMenuUi(), gameUi->upgradesUi(), gameUi->storeUi()};
  // The requested screen is left out, so it is not hidden just before it is shown. A null screen
  // hides the tabs and shows nothing.
  for (BaseScreenUi* tab : tabs)
    if (tab && tab != screen) tab->Show(false, true);
  if (screen) screen->Show(true, true);
}

void NavBarUi::SetActiveButton(ButtonType type) {
  // The old tab is released before the new one is marked. Marking the same tab twice therefore
  // still ends with it disabled and carrying the on sprite.
  if (engine::Button* last = lastActiveButton.get()) {
    last->interactable = true;
    SetSprite(*last, offButtonSprite);
  }
  // Cleared before the lookup: if the type has no button, no tab stays recorded as active.
  lastActiveButton = nullptr;
  engine::Button* button = GetButton(type);
  if (!button) return;
  button->interactable = false;
  SetSprite(*button, onButtonSprite);
  lastActiveButton = button;
}

void NavBarUi::SetButtonEnabled(ButtonType type, bool enabled) {
  engine::Button* button = GetButton(type);
  if (!button) return;
  button->SetEnabled(enabled);
  if (auto* grey = button->gameObject().GetComponent<UIGrayscale>()) grey->Apply(!enabled);
}

void NavBarUi::OpenTab(BaseScreenUi* screen, Focus focus, ButtonType type) {
  AudioManager::PlayButtonClick();
  ShowScreenUi(screen);
  // Without a menu stage only the camera move is skipped. Focus::None, used by the store, leaves
  // the camera where it is.
  if (MenuScene* stage = MenuScene::Instance) {
    if (focus == Focus::Main) stage->FocusOnMain();
    if (focus == Focus::Equipment) stage->FocusOnEquipment();
    if (focus == Focus::Upgrades) stage->FocusOnUpgrades();
  }
  SetActiveButton(type);
}

void NavBarUi::_OnEquipmentClicked() {
  OpenTab(gameUi ? gameUi->equipmentUi() : nullptr, Focus::Equipment, ButtonType::EQUIPMENT);
}

void NavBarUi::_OnMainClicked() {
  OpenTab(gameUi ? gameUi->mainMenuUi() : nullptr, Focus::Main, ButtonType::MAIN);
}

void NavBarUi::_OnUpgradesButtonCliked() {
  OpenTab(gameUi ? gameUi->upgradesUi() : nullptr, Focus::Upgrades, ButtonType::UPGRADES);
}

void NavBarUi::_OnStoreClicked() {
  OpenTab(gameUi ? gameUi->storeUi() : nullptr, Focus::None, ButtonType::STORE);
}

void NavBarUi::_OnLeaderboardClicked() {
  TagUnlockPresentationAsSeen();
  AudioManager::PlayButtonClick();
}

void NavBarUi::TagUnlockPresentationAsSeen() {
  if (hasSeenUnlockPresentation) return;
  hasSeenUnlockPresentation = true;
  if (newBadge) newBadge->SetActive(false);
  engine::Settings::Current().SetInt(kSeenUnlockKey, 1);
}

engine::Routine NavBarUi::IUnlockPvPPresentation() {
  SetButtonEnabled(ButtonType::UPGRADES, false);
  co_await engine::WaitSeconds(kPresentationStep);
  SetButtonEnabled(ButtonType::UPGRADES, true);
  AudioManager::PlayHandClap();
  if (newBadge) newBadge->SetActive(true);
  if (lockedConatiner) lockedConatiner->SetActive(false);
  if (confetti) confetti->Play();
  co_await engine::WaitSeconds(kPresentationStep);
  if (TutorialUi* message = gameUi ? gameUi->tutorialUi() : nullptr) {
    // The message runs this callback later, so it holds a Ref and tests it first rather than
    // relying on a bare this.
    engine::Ref<NavBarUi> self(this);
    message->Init("New mode unlocked!", [self] {
      if (self) self->_OnUpgradesButtonCliked();
    });
    message->Show(true, true);
  }
}

void NavBarUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  // Only the sprites' names are visited. lastActiveButton is not visited at all, being set by
  // SetActiveButton at run time.
  v("onButtonSprite", onButtonSprite.name);
  v("offButtonSprite", offButtonSprite.name);
  v("buttons", buttons);
  v("newBadge", newBadge);
  v("lockedConatiner", lockedConatiner);
  v("levelUnlockText", levelUnlockText);
  v("confetti", confetti);
  v("hasSeenUnlockPresentation", hasSeenUnlockPresentation);
}

}  // namespace game
