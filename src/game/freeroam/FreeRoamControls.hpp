#pragma once
// The free-roam scene's own controls: the arrow keys and WASD steer the character while the
// joystick is released, the camera follows it, and Back (the button or Esc) returns to the menu.
#include "engine/core/Component.hpp"

namespace engine {
class Button;
}

namespace game {

class CharacterJoystick;
class QorCharacter;

class FreeRoamControls : public engine::Component {
 public:
  ENGINE_COMPONENT(FreeRoamControls)

  engine::Ref<QorCharacter> character;
  engine::Ref<CharacterJoystick> joystick;
  engine::Ref<engine::Button> backButton;
  /// The camera's place relative to the character, and how fast it catches up (per second).
  engine::Ref<engine::Transform> cameraRig;
  engine::Vector3 cameraOffset{0.0f, 9.0f, -11.0f};
  float cameraFollow = 4.0f;

  /// The keys' direction: x right, y away from the camera; zero when none is held.
  static engine::Vector2 KeyDirection();
  void Back();

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool keysSteering_ = false;
};

}  // namespace game
