/*
 * Runs the ordinary archer's brain as one endless routine that looks for the player, aims through
 * ArcherAim, waits out the sweep and releases.
 */
#include "game/bots/BotArcher.hpp"

#include <memory>

#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/bots/ArcherAim.hpp"
#include "game/combat/AvatarArcher.hpp"

namespace game {

namespace {

engine::Transform* HeadOf(const AvatarRagdoll* a) { return a && a->Head() ? &a->Head()->transform() : nullptr; }

}  // namespace

void BotArcher::Fields(engine::FieldVisitor& v) {
  Bot::Fields(v);
  v("aimAccuracy", aimAccuracy);
}

engine::Routine BotArcher::IBrainLoop() {
  avatarArcher = dynamic_cast<AvatarArcher*>(avatar.get());
  if (!avatarArcher) co_return;  // nothing to shoot with
  StopRoutinesOnEitherDeath();
  // An accuracy of 0.9 gives a spread of 0.1, so strength factors run from 0.9 to 1.1.
  const float spread = 1.0f - aimAccuracy;
  avatarArcher->RestArms(true);
  co_await engine::WaitSeconds(kFirstWait);
  for (;;) {
    // Both pointers are fetched again on each pass, because either archer may have been destroyed
    // during a wait.
    AvatarArcher* self = avatarArcher.get();
    AvatarArcher* player = enemy.get();
    if (!self || !player) co_return;
    if (!IsPlayerInSight(kUnlimitedSight, HeadOf(self), HeadOf(player))) {
      co_await engine::WaitSeconds(kSightRetry);
      continue;
    }
    self->RestArms(false);
    std::shared_ptr<ArcherAim> aim = ArcherAim::Begin(*self, *player, spread, kSweepSeconds);
    // The wait matches the sweep's length, so Release comes about 0.8 + 0.2 = 1 s after Begin.
    co_await engine::WaitSeconds(kSweepSeconds);
    co_await engine::WaitSeconds(ArcherAim::kPreShotWait);
    aim->Release();
    co_await engine::WaitSeconds(kAfterShotWait);
  }
}

}  // namespace game
