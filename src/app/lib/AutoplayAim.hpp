#pragma once
// The built-in player's shot finder: which launch from a point hits a living enemy before the
// level, with the arrow's own closed-form flight (HandyMaths) and the physics world's ray casts.
// Read-only: nothing here changes the game, so a run driven by it replays from its input alone.
#include <optional>
#include <vector>

#include "engine/core/Vector.hpp"
#include "engine/physics2d/Physics2DTypes.hpp"

namespace game {
class Avatar;
class AvatarArcher;
class LevelManager;
}

namespace app::autoplay_aim {

/// Paths longer than this count as not landing (arrows over a wall fall for ever).
inline constexpr float kMaxFlight = 4.0f;
/// Power below this leaves the drag too close to the dead zone to nock reliably.
inline constexpr float kMinForceT = 0.3f;
inline constexpr float kMaxForceT = 0.97f;

/// How a loosed arrow moves, as the trace repeats it: one ray per frame from where it is to
/// where the closed form puts it next; the first collider on that ray ends the flight unless it
/// is a trigger or the shooter's own part, in which case the whole step is passed (so such a
/// collider hides whatever lies behind it within that step, as it does for the arrow).
struct Flight {
  engine::LayerMask mask = 0x7fffffffu;  ///< the arrows' own default
  float speedModifier = 1.0f;            ///< the arrow's travelSpeedModifier
  /// Seconds of the frame that looses it (still in the aiming slow motion), then of each frame.
  float firstStep = 1.0f / 240.0f;
  float step = 1.0f / 60.0f;
};

struct PathEnd {
  bool landed = false;       ///< met something within kMaxFlight
  game::Avatar* enemy = nullptr;  ///< the living avatar it meets first, if any (never the shooter)
  engine::Vector2 point;     ///< where it lands, or the last traced point
  float time = 0.0f;         ///< seconds of flight to there
};

/// Follows an arrow loosed at `from` with `velocity` until its first counted collider.
PathEnd TracePath(engine::Vector2 from, engine::Vector2 velocity, const game::Avatar* shooter,
                  const Flight& flight = {}, float maxTime = kMaxFlight);

/// Where an archer aims at an avatar: its torso, else its centre, else its origin.
engine::Vector2 AimPoint(const game::Avatar& target);

struct Shot {
  engine::Vector2 velocity;
  float forceT = 0.0f;  ///< |velocity| / maxForce
  float flightTime = 0.0f;
  game::Avatar* hits = nullptr;
};

/// The launches of `speed` from `from` whose arc passes through `to` (the low one first, which
/// may point below the horizon, then the high one); how many there are, 0 when it is too far.
int LaunchesThrough(engine::Vector2 from, engine::Vector2 to, float speed, engine::Vector2 out[2]);

/// The quickest launch from `from`, at most maxForce fast, whose path meets `target` (or another
/// living enemy in front of it) before anything else; nothing when every one is blocked. Powers
/// below minForceT (a share of maxForce) are not tried.
std::optional<Shot> SolveShot(engine::Vector2 from, float maxForce, const game::Avatar& target,
                              const game::Avatar* shooter, const Flight& flight = {}, float minForceT = kMinForceT);

/// A launch towards `target` whose flight passes a point, at least `minLead` seconds before it
/// lands, from which SolveShot finds a hit: the place to teleport to. `teleportAt` is that
/// point's flight time.
struct Scout {
  Shot shot;
  float teleportAt = 0.0f;
};
std::optional<Scout> SolveScout(engine::Vector2 from, float maxForce, const game::Avatar& target,
                                const game::Avatar* shooter, const Flight& flight = {}, float minLead = 0.3f,
                                float minForceT = kMinForceT);

/// Where the archer's next launch leaves from: the nocked arrow, else the bow's pivot.
engine::Vector2 LaunchPoint(const game::AvatarArcher& archer);
/// The arrow the next release looses, as the trace must repeat it: its own mask and pace, one
/// step per frame of the length the frames have now.
Flight FlightOf(const game::AvatarArcher& archer);
/// The level's living enemies, nearest to `from` first.
std::vector<game::Avatar*> LivingEnemies(const game::LevelManager& level, engine::Vector2 from);

}  // namespace app::autoplay_aim
