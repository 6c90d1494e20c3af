/*
 * Steps through a fixed tour of the menu screens, driven by repeated calls to NextButton. Each
 * call looks at the live screens and returns a button to press, or null when it must wait or has
 * just finished a step. Nothing records that a press was made: progress is read from the screens
 * and the profile, so a press that had no effect is simply offered again.
 */
#include "app/lib/AutoplayMenus.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/flow/GameManager.hpp"
#include "game/ui/EquipmentUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/NavBarUi.hpp"
#include "game/ui/SettingsUi.hpp"
#include "game/ui/StoreUi.hpp"
#include "game/ui/UpgradesUi.hpp"

namespace app {
namespace {

using TabType = game::NavBarUi::ButtonType;

bool Shown(const game::BaseScreenUi* s) { return s && s->gameObject().activeInHierarchy() && !s->fading(); }

template <class T>
T* Find() {
  return engine::Engine::Get().FindObjectOfType<T>(true);
}

}  // namespace

void AutoplayMenus::Next(const char* openedName) {
  if (openedName) visited_ += (visited_.empty() ? "" : " ") + std::string(openedName);
  // Relies on the enum's order, with Done last; NextButton returns early once done, so the step is
  // not pushed past it.
  step_ = static_cast<Step>(static_cast<int>(step_) + 1);
}

// Needs nav_ to be set, which NextButton checks first. The type comes as an int because the header
// only forward-declares NavBarUi and cannot name its nested enum.
engine::Button* AutoplayMenus::Tab(int type, game::BaseScreenUi* screen, const char* name) {
  game::NavBarUi* nav = nav_.get();
  engine::Button* button = nav->GetButton(static_cast<TabType>(type));
  if (!button) {
    Next();  // a bar without this tab: nothing to visit
    return nullptr;
  }
  if (nav->lastActiveButton.get() == button && Shown(screen)) {
    Next(name);
    return nullptr;
  }
  // Pressed already and the screen is on its way in: wait for it.
  return nav->lastActiveButton.get() == button ? nullptr : button;
}

bool AutoplayMenus::ControlsMatch() const {
  const game::GameManager* gm = game::GameManager::Instance;
  // With no scheme asked for, or no GameManager to read, this counts as a match, so the tour moves
  // on instead of pressing for ever.
  return controls_.empty() || !gm || gm->playerData.ControlType.value_or("") == controls_;
}

engine::Button* AutoplayMenus::NextButton(game::MainMenuUi* menu) {
  if (done()) return nullptr;
  if (!nav_) nav_ = Find<game::NavBarUi>();
  if (!nav_ || !nav_->gameObject().activeInHierarchy()) return nullptr;  // the stage brings the bar up
  switch (step_) {
    case Step::Equipment:
      return Tab(static_cast<int>(TabType::EQUIPMENT), Find<game::EquipmentUi>(), "EquipmentUi");
    case Step::Upgrades:
      return Tab(static_cast<int>(TabType::UPGRADES), Find<game::UpgradesUi>(), "UpgradesUi");
    case Step::Store:
      return Tab(static_cast<int>(TabType::STORE), Find<game::StoreUi>(), "StoreUi");
    case Step::Main:
      return Tab(static_cast<int>(TabType::MAIN), menu, "MainMenuUi");
    case Step::OpenSettings:
      if (!settings_) settings_ = Find<game::SettingsUi>();
      if (Shown(settings_.get())) {
        Next("SettingsUi");
        return nullptr;
      }
      return Shown(menu) ? menu->settingsButton.get() : nullptr;
    case Step::Controls:
      if (ControlsMatch()) {
        Next();
        return nullptr;
      }
      // Offered again after each press until the profile holds the wanted scheme.
      return Shown(settings_.get()) ? settings_->controlsButton.get() : nullptr;
    case Step::CloseSettings:
      if (!settings_ || !settings_->gameObject().activeInHierarchy()) {
        Next();
        return nullptr;
      }
      // Closing ends when the screen goes inactive; returning null during the fade avoids a second
      // press.
      return settings_->fading() ? nullptr : settings_->closeButton.get();
    case Step::Done:
      break;
  }
  return nullptr;
}

}  // namespace app
