// What the built-in player counts as dangerous: a hazard's reach (a mover's whole path), and the
// column a figure falls down and stands in after a teleport.
#include "app/lib/AutoplayHazards.hpp"

#include <gtest/gtest.h>

#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "game/hazards/AngularObstacleMover.hpp"
#include "game/hazards/DamageTrigger.hpp"
#include "game/support/CombatWorld.hpp"

namespace {

using app::autoplay_hazards::Dangerous;

TEST(AutoplayHazards, ReachFallAndStandingHeightCount) {
  testing_support::CombatWorld world;
  world.Box("Ground", {0, -1}, {60, 2});
  // Spikes on the ground at x = 10.
  engine::SceneObject* spikes = world.Box("Spikes", {10, 0.3f}, {3, 0.6f});
  spikes->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  spikes->AddComponent<game::DamageTrigger>();
  // A pendulum at x = -10: pivot at y = 8, a saw 4 below it (its lowest edge at 3.2).
  engine::SceneObject* pivot = world.w.Create("Pivot");
  pivot->transform().SetPosition({-10, 8, 0});
  auto* swing = pivot->AddComponent<game::AngularObstacleMover>();
  swing->axis = {0, 0, 1};
  engine::SceneObject* saw = world.w.Create("Saw", &pivot->transform());
  saw->transform().SetLocalPosition({0, -4, 0});
  saw->AddComponent<engine::CircleCollider2D>()->SetRadius(0.8f);
  saw->GetComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
  saw->AddComponent<game::DamageTrigger>();
  world.w.Frames(2);

  const struct {
    engine::Vector2 p;
    bool dangerous;
    const char* why;
  } cases[] = {
      {{0, 1}, false, "open ground"},
      {{10, 1}, true, "on the spikes"},
      {{10, 8}, true, "above the spikes: it falls onto them"},
      {{12.6f, 5}, true, "beside the spikes, within a limb's reach"},
      {{15, 5}, false, "clear of the spikes"},
      {{-10 + 4.7f, 9}, true, "where the swing's saw passes"},
      {{-10, 1}, true, "standing under the swing: its head is within the saw's reach"},
      {{-17, 1}, false, "beyond the swing's circle"},
  };
  for (const auto& c : cases) EXPECT_EQ(Dangerous(c.p), c.dangerous) << c.why;

  spikes->GetComponent<game::DamageTrigger>()->canDamage = false;
  EXPECT_FALSE(Dangerous({10, 1})) << "a trigger that cannot damage is no hazard";
}

}  // namespace
