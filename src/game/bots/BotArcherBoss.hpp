#pragma once
// The boss archer: the ordinary archer's shot, faster (0.1 s of sweep), with short random
// rests, and it never checks sight, so cover does not stop it. While its last arrow is still
// in flight it teleports to that arrow on about half of its decisions. Its own or the player's
// death ends the brain for good.
#include "engine/core/Ref.hpp"
#include "game/bots/Bot.hpp"

namespace game {

class BotArcherBoss : public Bot {
 public:
  ENGINE_COMPONENT(BotArcherBoss)

  static constexpr float kSweepSeconds = 0.1f;
  /// Random waits, seconds, both ends included.
  static constexpr float kFirstWaitMin = 0.5f, kFirstWaitMax = 1.3f;
  static constexpr float kAfterShotWaitMin = 0.2f, kAfterShotWaitMax = 1.0f;
  static constexpr float kAfterTeleportWaitMin = 0.2f, kAfterTeleportWaitMax = 0.6f;
  /// A decision draw above this teleports (when an arrow flies).
  static constexpr float kTeleportChance = 0.5f;

  /// 1 is a perfect shot; the launch strength is scaled by a random factor in [1 - d, 1 + d],
  /// d = 1 - aimAccuracy.
  float aimAccuracy = 1.0f;
  /// The bot's avatar as an archer; taken when the brain starts (empty if it is none).
  engine::Ref<AvatarArcher> avatarArcher;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  engine::Routine IBrainLoop() override;
};

}  // namespace game
