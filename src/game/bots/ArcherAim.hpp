#pragma once
// One aimed shot of an archer bot. The launch is solved exactly (HandyMaths) from where the
// nocked arrow will leave the bow to the target's centre at a random angle; the bow's full power is set to that speed,
// so a strength factor of 1 leaves the bow at exactly the ballistic speed. The bow then sweeps
// from where it pointed onto the solution, so the player sees the aim line move, and after
// the caller's waits the shot is released.
//
// The record is made fresh per shot (from a pool). The sweep holds only a handle to the archer
// and reads its ends from the archer's aimSweep: it may outlive the brain that started it (a bot
// stopped mid-aim lets the sweep finish but never releases), and an archer destroyed meanwhile
// is skipped.
#include <memory>

#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class Avatar;
class AvatarArcher;

struct ArcherAim {
  /// Seconds between the end of the sweep and the release.
  static constexpr float kPreShotWait = 0.2f;
  /// Launch angles are drawn from this range, degrees above the line to the target.
  static constexpr float kMinLaunchAngle = 30.0f;
  static constexpr float kMaxLaunchAngle = 70.0f;

  engine::Vector2 fromDir;  ///< the bow's aim when the sweep starts, normalised
  engine::Vector2 dir;      ///< the ballistic launch direction, normalised
  float forceT = 1.0f;      ///< this shot's strength factor
  engine::Ref<AvatarArcher> archer;

  /// A strength factor uniform in [1 - spread, 1 + spread], both ends included; exactly 1 for
  /// a spread of 0. spread = 1 - aimAccuracy.
  static float DrawForceFactor(float spread);

  /// Nocks an arrow, solves the launch from the arrow's launch point to the target's centre as
  /// they are now, sets the bow's full power to the launch speed and starts the sweep (default
  /// ease, sweepSeconds long).
  static std::shared_ptr<ArcherAim> Begin(AvatarArcher& shooter, const Avatar& target, float spread, float sweepSeconds);

  /// Final aim onto the solution, the shot, arms down. Nothing when the archer is gone; only
  /// the arms come down when it holds no arrow.
  void Release() const;

  /// The sweep's aim at progress t (clamped to [0, 1]).
  engine::Vector2 SweepDirection(float t) const;
  static engine::Vector2 Sweep(engine::Vector2 from, engine::Vector2 to, float t);
};

}  // namespace game
