#pragma once
// Base of the player's input modes. The UI root relays full-screen presses and releases; a mode
// turns them into archer operations. From a press to its release the game runs in aim slow
// motion and the mode's InputUpdate runs once a frame.
//
// Only single-finger input counts: with two or more touches every press and release is ignored
// and the slow motion stays as it was (a mouse counts as one touch at most). The archer's death
// detaches the mode for good: it leaves the UI root's lists, then its release runs once more,
// whatever the fingers do, so a nocked arrow may still be loosed as the player dies.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class Avatar;
class AvatarArcher;
class GameUi;
class HudUi;

class PlayerInput : public engine::Component {
 public:
  ENGINE_COMPONENT(PlayerInput)

  /// Drag length for full power, in screen-width units.
  static constexpr float kFullPowerDrag = 0.15f;
  /// Drags shorter than this (screen-width units) nock nothing.
  static constexpr float kDeadZone = 0.03f;

  /// Binds the mode to the player's archer and to the game controller's UI root. Called once by
  /// the level controller; again rebinds. Null leaves the mode idle.
  virtual void Init(AvatarArcher* avatar);

  /// The pointer in screen-width units: pixels over the screen width, on both axes, so a unit is
  /// as long across as up.
  static engine::Vector2 GetMousePositionInCoordinates();
  /// The pointer in pixels: the first finger down, else the mouse.
  static engine::Vector2 GetPointerScreenPosition();

  bool pressing() const { return pressing_; }
  /// True once the archer died: the mode listens to nothing any more.
  bool detached() const { return detached_; }

  void Update() override;
  /// Leaves the UI root and the archer; a press under way ends its slow motion.
  void OnDestroy() override;

 protected:
  virtual void OnInputDown();
  virtual void InputUpdate() {}
  virtual void OnInputUp();
  virtual void OnAvatarDeath(Avatar& avatar);

  void SubscribeToGameUi();
  void UnsubectibeToGameUi();

  /// At most one touch, or the release that the archer's death runs.
  bool SingleTouch() const;
  /// The UI root's HUD, or null.
  HudUi* Hud() const;

  /// The drag-type aim, once a frame while pressing: nocks outside the dead zone, un-nocks back
  /// inside it, aims the way the pointer moved from `pressCoord` (screen-width units) with power
  /// by drag length, and moves the joystick knob.
  void UpdateDragAim(engine::Vector2 pressCoord, bool stretchSound);
  /// Drag-type modes: the joystick shown at its rest place.
  void ShowJoystickAtRest();
  /// Drag-type press: the joystick base moves under the pointer; returns the pointer in pixels.
  engine::Vector2 PlaceJoystickAtPress();
  /// Drag-type release: the joystick back at rest; true when a nocked arrow was loosed.
  bool ReleaseDragShot();

  engine::Ref<GameUi> gameUi;
  engine::Ref<AvatarArcher> avatar;

 private:
  /// A listener on the UI root's press lists that knows which mode it belongs to, so the mode
  /// can find and remove its own entries. Just a handle, so the callback holds it inline (no
  /// heap block when the lists are raised).
  template <bool Down>
  struct Relay {
    engine::Ref<PlayerInput> mode;
    void operator()() const;
  };

  void OnAvatarHealthChange(Avatar& avatar, int health);
  void UnsubscribeFromAvatar();

  bool pressing_ = false;
  bool detached_ = false;
  bool releasingOnDeath_ = false;
  engine::Ref<AvatarArcher> subscribed_;
  uint32_t deathHandle_ = 0;
  uint32_t healthHandle_ = 0;
};

}  // namespace game
