#pragma once
// The in-level HUD: the aiming joystick (a base where the finger went down and a knob that follows
// it), edge trackers for enemies and the opened door, the row of enemy counter icons and the
// button back to the menu. It only places things; the level controller and the input modes drive
// it.
//
// Every position set here is a screen position in pixels (origin bottom-left, y up): under the
// UI canvas, world units are screen pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector.hpp"
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class Avatar;

class HudUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(HudUi)

  /// A tracked target and its tracker instance (a child of the HUD's object).
  struct TrackerEntry {
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::SceneObject> tracker;
  };
  /// Where a tracker goes for a target's screen point, and whether it shows.
  struct EdgePlacement {
    engine::Vector3 position;
    bool visible = false;
  };

  static constexpr float kBorderScreenFraction = 0.05f;

  engine::Ref<engine::SceneObject> joystickBottom;
  engine::Ref<engine::SceneObject> joystickTop;
  /// Inactive object copied for each tracker; its root image takes an override icon.
  engine::Ref<engine::SceneObject> trakerPrefab;
  /// The first icon is copied for the others; the scene supplies at least one.
  std::vector<engine::Ref<engine::Image>> enemyCounters;
  /// In the order tracking started. A destroyed target reads empty and keeps its entry until
  /// the next ClearAllTrackers.
  std::vector<TrackerEntry> transformTrackers;
  /// Pixels: the edge band in which trackers are held. Refreshed on every open.
  float trakerBorder = 0.0f;
  /// Pixels: the knob's position when the HUD first started (the joystick's rest).
  engine::Vector3 joystickStartingPos;
  /// A killed enemy's icon (dark) and a living one's (near white).
  engine::Color counterOnColor{0.15f, 0.15f, 0.15f, 1.0f};
  engine::Color counterOffColor{0.95f, 0.95f, 0.95f, 1.0f};
  engine::Ref<engine::Button> backButton;
  /// The joystick at rest is drawn this much smaller and fainter, so it does not cover play;
  /// a press brings it to full size and opacity until the release.
  float joystickRestScale = 0.45f;
  float joystickRestAlpha = 0.35f;

  void ShowJoystick(bool show);
  /// Knob and base back to joystickStartingPos, small and faint.
  void CenterJoystick();
  /// The press: the base goes where it began and the joystick is drawn full.
  void SetJoystickBottomPosition(engine::Vector3 screenPos);
  void SetJoystickTopPosition(engine::Vector3 screenPos);

  /// Tracks the avatar's centre and drops the tracker when it dies. One death subscription per
  /// avatar however often it is tracked.
  void TrackAvatar(Avatar& a);
  /// Starts a tracker for any transform (nothing when it is already tracked or null).
  /// overrideIcon: a sprite name for the tracker's image; empty keeps the template's.
  void TrackTransform(engine::Transform* toTrack, const std::string& overrideIcon = {});
  void ClearAllTrackers();
  /// Rebuilds the counter row to max(1, n) icons, all living.
  void SetEnemyCount(int enemyCount);
  /// The first d icons dark, the rest light.
  void SetDeadEnemiesCount(int deadCount);

  /// The back button: to the main menu, then no trackers.
  void _OnBackPressed();

  /// The tracker rule for a target at `screenPoint` (z: depth in front of the camera). Left and
  /// right edges count from the band's inner line inclusive; the bottom edge only strictly below
  /// it, the top edge inclusive.
  static EdgePlacement PlaceOnEdge(engine::Vector3 screenPoint, float border, float width, float height);

  /// The tracker of a target, or null.
  engine::SceneObject* TrackerOf(const engine::Transform* target) const;
  bool joystickResting() const { return joystickResting_; }
  /// Avatars the HUD is subscribed to (one entry each).
  size_t DeathSubscriptionCount() const;

  void Awake() override;
  void Start() override;
  /// Trackers follow their targets after the camera has moved.
  void LateUpdate() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnOpen() override;

 private:
  struct DeathSubscription {
    engine::Ref<Avatar> avatar;
    engine::Ref<engine::Transform> tracked;
    uint32_t handle = 0;
  };

  void OnAvatarDeath(Avatar& avatar);
  void PlaceTrackers();
  void DropTracker(const engine::Transform* target);
  /// Takes the rest position once, from the laid-out knob.
  void EnsureStartingPos();
  void SetJoystickPart(engine::SceneObject* part, engine::Vector3 screenPos);
  void SetJoystickResting(bool resting);

  std::vector<DeathSubscription> deathSubscriptions_;
  bool startingPosTaken_ = false;
  bool joystickResting_ = false;
};

}  // namespace game
