// Every configured level has its death border around the level: four killing strips wholly
// outside the level's solid geometry, whose clouds the border knows as its own. A level without
// one (or one laid out before its geometry changed) is fixed by `blinkbow --layout-death-edges`.
#include <algorithm>

#include "engine/assets/AssetPaths.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/GameManager.hpp"
#include "game/hazards/DamageTrigger.hpp"
#include "game/hazards/DeathEdge.hpp"
#include "play/support/LevelSession.hpp"

namespace {

class DeathBorder : public testing_support::LevelSession {};

// Starts at the object itself and climbs to the root, so the border object and everything below it
// count.
bool UnderBorder(const engine::Transform& t) {
  for (const engine::Transform* p = &t; p; p = p->parent())
    if (p->gameObject().name == "DeathBorder") return true;
  return false;
}

TEST_F(DeathBorder, EveryConfiguredLevelIsEnclosedByOne) {
  std::string error;
  const auto config =
      game::GameConfig::LoadFile((engine::AssetPaths::Root() / game::GameConfig::kAssetPath).string(), &error);
  // Stops here if the file did not load, since config is dereferenced below.
  ASSERT_TRUE(config) << error;
  std::vector<std::string> levels;
  for (const auto& r : config->tutorialLevels) levels.push_back(game::GameManager::SceneNameOf(r.path));
  for (const auto& r : config->levels) levels.push_back(game::GameManager::SceneNameOf(r.path));
  for (const std::string& name : levels) {
    SCOPED_TRACE(name + " (run: blinkbow --layout-death-edges \"" + name + "\")");
    ASSERT_TRUE(world.engine().scenes().LoadSceneNow(name, &error)) << error;
    world.Frames(1);
    auto borders = world.engine().FindObjectsOfType<game::DeathEdge>();
    // Exactly one: with none there is nothing to read below, and with two it would be unclear
    // whose limits hold.
    ASSERT_EQ(borders.size(), 1u);
    const game::DeathEdge& b = *borders.front();
    for (engine::Collider2D* c : world.engine().FindObjectsOfType<engine::Collider2D>()) {
      // The border's own colliders are left out because its strips lie beyond the limits and would
      // fail the check. Triggers and objects on other layers do not count as level geometry.
      if (c->isTrigger() || c->gameObject().layer != 0 || UnderBorder(c->transform())) continue;
      // A body that can move has no fixed place to enclose. A collider without a body counts as
      // fixed and is checked.
      if (const auto* rb = c->attachedRigidbody(); rb && rb->bodyType() != engine::RigidbodyType2D::Static) continue;
      const engine::Bounds2D g = c->bounds();
      // The comparisons are strict, so geometry that only touches a limit fails. With a left limit
      // of -61, ground that starts at -57 passes and ground that starts at -61 does not.
      EXPECT_TRUE(g.min.x > b.leftLimit && g.max.x < b.rightLimit && g.min.y > b.bottomLimit && g.max.y < b.topLimit)
          << c->gameObject().name << " reaches past the border: lay it out again";
    }
    for (const game::DeathEdge::Edge* e : {&b.leftEdge, &b.rightEdge, &b.bottomEdge, &b.topEdge}) {
      ASSERT_TRUE(e->cube);
      const auto* kill = e->cube->GetComponent<game::DamageTrigger>();
      ASSERT_NE(kill, nullptr) << e->cube->name;
      EXPECT_GE(kill->damage, 1000);
      // The mask has one bit for each layer: layer 8 is the value 256 and layer 9 is 512. Both
      // must be set, or one side's figures would pass through the strip unharmed.
      EXPECT_NE(kill->maskCheck.Value() & (1u << 8), 0u) << "the player's parts";
      EXPECT_NE(kill->maskCheck.Value() & (1u << 9), 0u) << "the enemies' parts";
      EXPECT_FALSE(e->clouds.empty()) << e->cube->name;
    }
  }
}

}  // namespace
