#include "game/ui/HudUi.hpp"

#include <SDL_keycode.h>

#include "engine/core/Input.hpp"
#include "game/flow/GameManager.hpp"
#include "game/ui/ButtonBinding.hpp"

namespace game {

void HudUi::Awake() { BindClick(backButton, this, &HudUi::_OnBackPressed); }

void HudUi::Update() {
  if (engine::Input::GetKeyDown(SDLK_ESCAPE)) _OnBackPressed();
}

void HudUi::_OnBackPressed() {
  if (GameManager* gm = GameManager::Instance) gm->ReturnToMainMenuButtonPressed();
}

void HudUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("backButton", backButton);
}

}  // namespace game
