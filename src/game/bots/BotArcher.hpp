#pragma once
// The ordinary enemy archer. Its brain: arms down and a 3 s wait after the level starts; then,
// whenever the player's head is in sight from its own head, arms up, one aimed shot (0.8 s of
// sweep, 0.2 s of hold), 3 s of rest, and again. While the player hides it checks every
// 0.2 s with its arms lowered; it never shoots blind. Its own or the player's death ends the
// brain for good.
#include "engine/core/Ref.hpp"
#include "game/bots/Bot.hpp"

namespace game {

class BotArcher : public Bot {
 public:
  ENGINE_COMPONENT(BotArcher)

  static constexpr float kSweepSeconds = 0.8f;
  static constexpr float kFirstWait = 3.0f;
  static constexpr float kAfterShotWait = 3.0f;
  static constexpr float kSightRetry = 0.2f;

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
