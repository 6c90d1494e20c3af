#pragma once
// A walker that throws fireballs. Every 0.2 s it looks for the player: in sight it stops
// walking, turns to the player, and 0.5 s later runs its throwing poses in order, each held
// 0.5 s; after every second pose it waits 0.15 s and releases a fireball from that pose's limb
// at the player's centre as it was when the doctor looked (give or take a unit either way).
// Then it rests 2 s, turns back to its walk and looks again. Out of sight it walks on.
#include <vector>

#include "engine/core/Fields.hpp"
#include "game/bots/BotWalker.hpp"

namespace game {

class BotPlagueDr : public BotWalker {
 public:
  ENGINE_COMPONENT(BotPlagueDr)

  static constexpr float kLookInterval = 0.2f;
  static constexpr float kFaceWait = 0.5f;
  static constexpr float kPoseSeconds = 0.5f;
  static constexpr float kReleaseWait = 0.15f;
  static constexpr float kRestSeconds = 2.0f;
  static constexpr float kAimSpread = 1.0f;
  /// Fireballs built ahead: a volley or two in the air at once.
  static constexpr int kFireballReserve = 4;

  /// Must carry a LinearProjectile.
  engine::TemplateRef fireballPrefab;
  /// Every second entry releases a fireball from its limb; an odd last one only poses.
  std::vector<LimbOverride> armsOverride;

  void Fields(engine::FieldVisitor& v) override;
  void Init(AvatarArcher& enemy) override;

 protected:
  engine::Routine IBrainLoop() override;

 private:
  void Release(const LimbOverride& pose, engine::Vector3 target);
};

}  // namespace game
