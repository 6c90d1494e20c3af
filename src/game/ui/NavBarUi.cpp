#include "game/ui/NavBarUi.hpp"

#include "game/audio/AudioManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/MenuScene.hpp"
#include "game/ui/EquipmentUi.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/MainMenuUi.hpp"

namespace game {
namespace {

GameUi* Root() {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->gameUi.get() : nullptr;
}

}  // namespace

void NavBarUi::ShowScreenUi(BaseScreenUi* screen) {
  GameUi* root = Root();
  if (!root) return;
  for (BaseScreenUi* s : {static_cast<BaseScreenUi*>(root->equipmentUi()), static_cast<BaseScreenUi*>(root->mainMenuUi())})
    if (s && s != screen) s->Show(false, true);
  if (screen) screen->Show(true, true);
}

void NavBarUi::_OnEquipmentClicked() {
  AudioManager::PlayButtonClick();
  if (GameUi* root = Root()) ShowScreenUi(root->equipmentUi());
  if (MenuScene::Instance) MenuScene::Instance->FocusOnEquipment();
}

void NavBarUi::_OnMainClicked() {
  AudioManager::PlayButtonClick();
  if (GameUi* root = Root()) ShowScreenUi(root->mainMenuUi());
  if (MenuScene::Instance) MenuScene::Instance->FocusOnMain();
}

}  // namespace game
