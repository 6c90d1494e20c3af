#pragma once
// The ragdoll avatar that carries a bow (the player's figure and the archer enemies). It holds
// one current arrow (nocked, or loosed and not landed yet), turns the bow and the arms to the
// aim, previews the arrow's path, looses it, and scores what it hits: the hit combo with its
// damage bonus, the damage total and the critical hits.
//
// Arrow count: while above 0 a release shoots an arrow; at 0 or below the same release
// launches the archer's own body along the aimed arc (a jump, 0.75 of the shot's speed, with a
// cooldown counted in unscaled time). The default count is effectively unlimited.
//
// Hazard: landing callbacks hold a handle to the archer, so an arrow that lands after its
// archer was destroyed is ignored rather than scored.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Fields.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Vector.hpp"
#include "game/combat/AvatarRagdoll.hpp"
#include "game/combat/Event.hpp"
#include "game/combat/HitData.hpp"
#include "game/combat/LayerMaskData.hpp"

namespace engine {
class Image;
class LineRenderer;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Arrow;
class AttachableEffectObject;
class CounterVisual;
class SimpleIK;

class AvatarArcher : public AvatarRagdoll {
 public:
  ENGINE_COMPONENT(AvatarArcher)

  /// From this many consecutive hits on, shots carry the combo trail and the text is strong.
  static inline int hotComboCounter = 5;
  static constexpr int kLinePointCount = 20;
  /// Seconds of flight between two preview points.
  static constexpr float kLinePointStep = 0.1f;
  /// A jump launches the body at this fraction of the aimed shot's speed.
  static constexpr float kJumpForceScale = 0.75f;
  static constexpr int kUnlimitedArrows = 2147483647;
  /// Height of the combo text above the damage number, so the two never overlap.
  static constexpr float kComboTextRise = 1.05f;

  // Authored values.
  engine::Ref<engine::Transform> aimAnchor;  ///< bow pivot; its up axis is the aim
  engine::Ref<engine::Transform> arrowAnchor;
  engine::TemplateRef arrowPrefab{"arrow"};
  /// Arrows built ahead for this archer: as many as it can have in flight and stuck at once.
  int arrowReserve = 5;
  engine::Ref<engine::ParticleSystem> teleportParticle;
  float maxForce = 5.0f;  ///< launch speed at full power, units per second
  float arrowCounterYOffset = 1.0f;
  bool showTeleportIcon = false;
  engine::Ref<engine::LineRenderer> aimLine;
  engine::Ref<engine::SpriteRenderer> aimHitMarker;
  engine::Ref<engine::Image> powerFill;
  LayerMaskData aimLineLayerData;
  /// The engine has no materials: a look is the line's colour multiplier.
  engine::Color aimArrowMaterial = engine::Color::white();
  engine::Color aimJumpMaterial = engine::Color::white();
  engine::Color aimCantJumpMaterial = engine::Color::white();
  std::string aimHitMarkerSprite, jumpHitMarkerSprite, cantJumpHitMarkerSprite;
  engine::Ref<SimpleIK> lHandIK, rHandIK;
  engine::Ref<engine::Transform> lHandIKTarget, rHandIKTarget;
  engine::Ref<engine::Transform> lIKTarget, rIKTarget;  ///< grips on the bow
  engine::Ref<engine::Transform> lRestIKTarget, rRestIKTarget;
  engine::Ref<engine::Transform> HeadLookPivot;
  engine::Vector3 aimLookOffset{};
  float aimLookDistance = 0.0f;
  float jumpRefreshTime = 1.0f;  ///< seconds (unscaled) between jumps

  bool HasArrow() const { return arrow.get() != nullptr; }
  Arrow* CurrentArrow() const { return arrow.get(); }
  int ArrowCount() const { return arrowCount_; }
  bool CanJump() const { return jumpTimer < 0.0f; }
  bool RestingArms() const { return restingArms; }
  float JumpTimer() const { return jumpTimer; }
  const std::array<engine::Vector3, kLinePointCount>& LinePoints() const { return linePoints; }

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Turns the bow to dir (unless out of arrows), gives the nocked arrow its launch state at
  /// forceT x maxForce and refreshes the preview. forceT: 0..1.
  void AimAt(engine::Vector2 dir, float forceT);
  /// The aim a bot's sweep moves between (ArcherAim): kept on the archer, so the sweep tween
  /// holds just a handle to it.
  struct AimSweep {
    engine::Vector2 from, to;
    float forceT = 1.0f;
  };
  AimSweep aimSweep;
  engine::Vector2 GetAimDir() const;
  void SetMaxForce(float force) { maxForce = force; }
  void SetPowerFillAmount(float fill);
  /// Takes a new arrow from the pool as the current one (the old one keeps only its callback).
  void CreateArrow();
  void DestroyArrow();
  /// Looses the current arrow, or jumps when the count is 0 or below. Needs HasArrow().
  void ShootArrow();
  /// true lowers the arms to the rest pose over 0.2 s; false only lifts the rest flag.
  void RestArms(bool rest);
  /// Sets a finite count and spawns the "arrow_counter" effect at the health-bar anchor.
  void CreateArrowCounter(int totalArrows);
  void ChangeArrowCount(int delta);
  /// A picked-up arrow is one more in the quiver.
  void OnArrowReturned(Arrow&) override { ChangeArrowCount(1); }
  CounterVisual* ArrowCounter() const { return arrowCounterVisual.get(); }

  /// True while the current arrow flies and will not land within the next 0.2 s of flight.
  bool CanTeleportToArrow() const;
  /// Moves the body to the flying arrow with part of its momentum (half of the horizontal speed,
  /// half of a falling vertical speed, all of a rising one), limp for 2 s; the arrow returns to
  /// the quiver and its landing is never scored. Does nothing without a flying arrow.
  void TeleportToArrow();
  /// Moves the body so the torso is at `to`, at rest and spinning; balancers stay on.
  void TeleportTo(const engine::Vector3& to);
  const std::vector<engine::Ref<AttachableEffectObject>>& TeleportIcons() const { return teleportIcons; }

 protected:
  void OnDead() override;
  /// Despawns the hint icons at once.
  void ClearTeleportIcons();
  /// One icon by the health bar, one on the flying arrow; each follows its anchor.
  void SpawnTeleportIcons();

  engine::Ref<Arrow> arrow;
  bool restingArms = false;
  std::vector<engine::Ref<AttachableEffectObject>> teleportIcons;
  float jumpTimer = 0.0f;
  float _bodyPartTorqueRange = 20.0f;
  engine::Ref<CounterVisual> arrowCounterVisual;

 private:
  void RefreshArrowVisualState();
  void ShowAimHelper(bool show);
  void UpdateAimLineTrajectory();
  void OnArrowLandedCallback(const HitData& hitData);
  void Jump();
  engine::Routine IDelayRestArms(float seconds);
  /// Leaves the teleport particle at the departure point for one frame, then puts it back.
  /// `toPos` is not used: the particle stays where the body left.
  engine::Routine _TeleportParticleHelper(engine::Vector3 toPos);
  /// Shifts the direct-child parts so the torso lands on `to`; every part gets `velocity` and a
  /// random spin.
  void MoveBodyTo(const engine::Vector3& to, engine::Vector2 velocity);
  void UnsubscribeAll();

  int arrowCount_ = kUnlimitedArrows;
  std::array<engine::Vector3, kLinePointCount> linePoints{};
  engine::RoutineHandle _delayRest;
  /// Landing subscriptions of loosed arrows, removed as each one lands.
  std::vector<std::pair<engine::Ref<Arrow>, Event<const HitData&>::Handle>> landSubscriptions_;
};

}  // namespace game
