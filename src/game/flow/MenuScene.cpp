/*
 * Prepares the menu stage and glides its camera between preset poses. Awake goes on to Init only
 * under a game manager; Init registers Instance, dresses the figures and raises the navigation
 * bar. The marker cameras serve purely as data: FocusOnCam reads a marker's pose and field of view
 * and tweens mainCam towards them.
 */
#include "game/flow/MenuScene.hpp"

#include <cstdio>

#include "engine/core/Engine.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/render/Camera.hpp"
#include "game/flow/GameManager.hpp"
#include "game/profile/AvatarCustomizationPlacer.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/NavBarUi.hpp"

namespace game {

void MenuScene::Awake() {
  if (!GameManager::Instance) {
    if (!engine::Engine::Get().scenes().LoadScene("Main")) std::fprintf(stderr, "MenuScene: no scene 'Main'\n");
    // Init reads through the manager pointer, so it must not run on this path.
    return;
  }
  Init();
}

void MenuScene::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MenuScene::Init() {
  Instance = this;
  manager = GameManager::Instance;
  gameUi = manager->gameUi;
  // An inactive object's transform and field of view can still be read, and FocusOnCam needs
  // nothing else from the markers.
  for (engine::Camera* marker : {mainStageCam.get(), upgradesCam.get(), equipmentCam.get()})
    if (marker) marker->gameObject().SetActive(false);
  UpdateCharacterCustomizations();
  // The tabs are how the store and upgrades are reached: the bar is up while the stage is.
  if (NavBarUi* nav = gameUi ? gameUi->navBarUi() : nullptr) {
    nav->Show(true);
    nav->SetActiveButton(NavBarUi::ButtonType::MAIN);
  }
}

void MenuScene::UpdateCharacterCustomizations() {
  for (const engine::Ref<AvatarCustomizationPlacer>& figure : avatarCustomizations)
    if (figure) figure->AutoUpdate();
}

// Starts three tweens of equal length, so position, rotation and zoom arrive together. An unset
// marker or main camera makes the call do nothing.
void MenuScene::FocusOnCam(engine::Camera* cam) {
  if (!cam || !mainCam) return;
  // The callbacks hold these handles instead of this: if the camera goes mid-tween, the getters
  // return defaults and the setters do nothing.
  engine::Ref<engine::Transform> t(&mainCam->transform());
  engine::Ref<engine::Camera> c = mainCam;
  engine::Tweens::To([t] { return t ? t->position() : engine::Vector3{}; },
                     [t](engine::Vector3 p) {
                       if (t) t->SetPosition(p);
                     },
                     cam->transform().position(), kFocusTime)
      .SetTarget(t.get());
  engine::Tweens::Rotate([t] { return t ? t->rotation() : engine::Quaternion::identity(); },
                         [t](engine::Quaternion q) {
                           if (t) t->SetRotation(q);
                         },
                         cam->transform().eulerAngles(), kFocusTime, engine::RotateMode::Fast)
      .SetTarget(t.get());
  engine::Tweens::To([c] { return c ? c->fieldOfView : 60.0f; },
                     [c](float fov) {
                       if (c) c->fieldOfView = fov;
                     },
                     cam->fieldOfView, kFocusTime)
      .SetTarget(c.get());
}

void MenuScene::Fields(engine::FieldVisitor& v) {
  v("avatarCustomizations", avatarCustomizations);
  v("mainCam", mainCam);
  v("mainStageCam", mainStageCam);
  v("upgradesCam", upgradesCam);
  v("equipmentCam", equipmentCam);
}

}  // namespace game
