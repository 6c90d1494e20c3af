#pragma once
// The on-screen joystick that steers a QorCharacter. Input is the knob's offset from the base
// (`fixedCenter`) over `radius`. A fixed joystick stays put and clamps the knob at its rim; a
// floating one jumps to the press and follows the finger past the rim. It reads the touch itself
// (the mouse counts as one) unless subscribed to the UI root's full-screen input events.
#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class GameUi;
class QorCharacter;

class CharacterJoystick : public engine::Component {
 public:
  ENGINE_COMPONENT(CharacterJoystick)

  engine::Ref<QorCharacter> character;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::RectTransform> right;
  engine::Ref<engine::RectTransform> center;
  engine::Ref<engine::RectTransform> fixedCenter;
  bool fixedPosition = false;
  bool disapear = false;
  engine::Vector3 initialPosition;
  float radius = 0.0f;
  bool isDown = false;
  bool subscribedToInput = false;

  void Init(QorCharacter* c) { character = c; }
  void SubscribeToGameUi(GameUi& gameUi);
  void UnsubscribeToGameUi(GameUi& gameUi);
  void Down();
  void Up();
  void Drag();
  engine::Vector2 CanvasMousePosition() const;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// A subscription in the UI root's event lists: skipped once this joystick is gone.
  struct Relay {
    engine::Ref<CharacterJoystick> joystick;
    const CharacterJoystick* owner;
    bool down;
    void operator()() const;
  };
  engine::Ref<GameUi> subscribedTo_;
};

}  // namespace game
