#pragma once
// The controller of the "Menu" scene: a stage seen by one camera that glides between three
// poses (main menu, equipment, upgrades). Opened without a game controller, it sends the game
// to "Main" instead.
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Camera;
}

namespace game {

class AvatarCustomizationPlacer;
class GameManager;
class GameUi;

class MenuScene : public engine::Component {
 public:
  ENGINE_COMPONENT(MenuScene)

  static constexpr float kFocusTime = 0.2f;  // seconds

  /// The stage of the loaded "Menu" scene; null elsewhere.
  static inline MenuScene* Instance = nullptr;

  engine::Ref<GameManager> manager;
  engine::Ref<GameUi> gameUi;
  engine::Ref<engine::Camera> mainCam;
  // Pose markers (position, rotation, field of view); their objects are switched off at start.
  engine::Ref<engine::Camera> mainStageCam;
  engine::Ref<engine::Camera> upgradesCam;
  engine::Ref<engine::Camera> equipmentCam;
  /// The stage's figures that wear the equipped items.
  std::vector<engine::Ref<AvatarCustomizationPlacer>> avatarCustomizations;

  /// Dresses the stage's figures in the equipped items.
  void UpdateCharacterCustomizations();
  void FocusOnMain() { FocusOnCam(mainStageCam.get()); }
  void FocusOnEquipment() { FocusOnCam(equipmentCam.get()); }
  void FocusOnUpgrades() { FocusOnCam(upgradesCam.get()); }

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void Init();
  /// Moves, turns (the shortest way) and zooms mainCam to cam's pose in kFocusTime.
  void FocusOnCam(engine::Camera* cam);
};

}  // namespace game
