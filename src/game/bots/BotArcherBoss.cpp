/*
 * Runs the boss archer's brain, a loop that on each pass either teleports to its last arrow or
 * takes an aimed shot through ArcherAim. Both branches end in a random wait, so the loop always
 * yields before deciding again.
 */
#include "game/bots/BotArcherBoss.hpp"

#include <memory>

#include "engine/core/Random.hpp"
#include "game/bots/ArcherAim.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"

namespace game {

namespace {

// HasArrow is tested first because CurrentArrow is dereferenced; an arrow still on the bow does
// not count.
bool LastArrowInFlight(const AvatarArcher& a) { return a.HasArrow() && a.CurrentArrow()->HasBeenShot(); }

}  // namespace

void BotArcherBoss::Fields(engine::FieldVisitor& v) {
  Bot::Fields(v);
  v("aimAccuracy", aimAccuracy);
}

engine::Routine BotArcherBoss::IBrainLoop() {
  using engine::Random;
  avatarArcher = dynamic_cast<AvatarArcher*>(avatar.get());
  if (!avatarArcher) co_return;  // nothing to shoot with
  StopRoutinesOnEitherDeath();
  const float spread = 1.0f - aimAccuracy;
  avatarArcher->RestArms(true);
  co_await engine::WaitSeconds(Random::Range(kFirstWaitMin, kFirstWaitMax));
  for (;;) {
    AvatarArcher* self = avatarArcher.get();
    AvatarArcher* player = enemy.get();
    if (!self || !player) co_return;
    // A draw of 0.7 teleports if the arrow is flying; a draw of 0.3, or no arrow in flight, falls
    // through to a shot.
    if (Random::Range(0.0f, 1.0f) > kTeleportChance && LastArrowInFlight(*self)) {
      self->TeleportToArrow();
      co_await engine::WaitSeconds(Random::Range(kAfterTeleportWaitMin, kAfterTeleportWaitMax));
      continue;
    }
    std::shared_ptr<ArcherAim> aim = ArcherAim::Begin(*self, *player, spread, kSweepSeconds);
    co_await engine::WaitSeconds(kSweepSeconds);
    co_await engine::WaitSeconds(ArcherAim::kPreShotWait);
    aim->Release();
    co_await engine::WaitSeconds(Random::Range(kAfterShotWaitMin, kAfterShotWaitMax));
  }
}

}  // namespace game
