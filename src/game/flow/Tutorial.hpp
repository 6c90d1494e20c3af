#pragma once
// The tutorial level's guide, beside the level controller of the "Tutorial" scene: the first
// panel offers the control schemes and asks for the first kill, the second (after it) explains
// teleporting, and after the second kill the line clears and the level ends as any other.
// Each step is reported to analytics.
//
// It reads LevelManager::Instance when it starts, so the level controller must start before it
// (come earlier in the scene). Without a game controller (the scene opened on its own) it
// stays inert.
//
// Panels live on the tutorial scene's own canvas, above the UI root (their buttons must take
// presses before the HUD's input area), so both close with the last step instead of covering the
// door sequence and the result screen.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class GameManager;
class LevelManager;

/// One panel of the tutorial: its object and a part of it (`button`) that is hidden when the
/// panel opens and shown `delayToShowButton` seconds (game time) later. When that part is itself
/// a button, clicking it closes the panel.
struct TutorialContainerUi {
  engine::Ref<engine::SceneObject> gameObject;
  engine::Ref<engine::SceneObject> button;
  float delayToShowButton = 0.0f;

  /// Shows the panel with its button hidden; the delay runs as a routine of `host`.
  void Open(engine::Component& host);
  void Close();
  void Fields(engine::FieldVisitor& v);

 private:
  engine::Routine IDelayShowContinue();
};

class Tutorial : public engine::Component {
 public:
  ENGINE_COMPONENT(Tutorial)

  static constexpr const char* kStepKill1 = "kill_1";
  static constexpr const char* kStepKill2 = "kill_2";
  static constexpr const char* kKillText = "Aim and kill your first enemy.";
  static constexpr const char* kTeleportText = "Aim while the arrow is flying to TELEPORT to it.";
  // The instruction line's table IDs; their English column holds the two texts above.
  static constexpr const char* kKillTextId = "Tutorial.KillFirst";
  static constexpr const char* kTeleportTextId = "Tutorial.Teleport";
  static constexpr float kPauseAfterFirstKill = 1.0f;  // seconds, game time

  TutorialContainerUi controlsContainerUi;
  TutorialContainerUi teleportContainerUi;
  engine::Ref<engine::Label> tutorialText;
  // The control choice buttons of the first panel (bound at wake-up).
  engine::Ref<engine::Button> tapButton;
  engine::Ref<engine::Button> joystickButton;
  /// The face of the scheme in use, and of the other one.
  engine::Color chosenColor = engine::Color::FromHex(0xF2A541);
  engine::Color otherColor = engine::Color::FromHex(0x3D8FB8);

  engine::Ref<GameManager> gameManager;
  engine::Ref<LevelManager> levelManager;

  /// The "Tap" button: the tap input mode from now on, stored in the profile.
  void _OnTapControlsPressed();
  /// The "Joystick" button: the drag input mode, stored in the profile.
  void _OnJoystickControlsPressed();

  /// True once the routine has run its last step.
  bool finished() const { return finished_; }

  void Awake() override;
  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine ILoop();
  void SetText(const char* locId, const char* english);
  /// Paints the choice buttons after the profile's control type.
  void ShowChoice();
  template <TutorialContainerUi Tutorial::*Panel>
  void BindCloseOnClick();

  bool finished_ = false;
};

}  // namespace game
