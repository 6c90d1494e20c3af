#pragma once
// A walker that throws rocks. From 5 s after the level starts, whenever it sees the player it
// winds up (its limb overrides held for 1 s), lobs a rock from its centre on a 45-degree arc at
// where the player's centre is at the throw, and rests 5 s: a rock every 6 s while the player
// stays in sight. Its death ends the throwing.
#include <vector>

#include "engine/core/Fields.hpp"
#include "game/bots/BotWalker.hpp"

namespace game {

class BotGolem : public BotWalker {
 public:
  ENGINE_COMPONENT(BotGolem)

  static constexpr float kFirstWait = 5.0f;
  static constexpr float kWindUpSeconds = 1.0f;
  static constexpr float kCooldown = 5.0f;
  static constexpr float kSightRetry = 0.2f;
  static constexpr float kThrowAngle = 45.0f;
  /// Rocks built ahead: one in the air, one still rolling.
  static constexpr int kRockReserve = 2;

  /// Must carry a GolemRockProjectile.
  engine::TemplateRef rockPrefab;
  std::vector<LimbOverride> limbOverrides;

  void Init(AvatarArcher& enemy) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnDead(Avatar& deadAvatar) override;

 private:
  engine::Routine ILaunchRocksLoop();
  void ThrowRock();
};

}  // namespace game
