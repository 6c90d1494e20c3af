// What a player sees of the archers in the real levels and templates: figures and arrows drawn
// over the level's walls and platforms, floating texts over health bars, every archer's arms
// and head wired, enemies' bars in their own colour, and the aim line's three looks apart.
#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetPaths.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/bots/Bot.hpp"
#include "game/combat/AimMarkerSprites.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/SimpleIK.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "play/support/ConfiguredLevels.hpp"
#include "play/support/LevelSession.hpp"

namespace {

using game::AvatarArcher;
using Order = std::pair<int, int>;  // sorting layer, sorting order

using testing_support::ConfiguredLevels;

Order OrderOf(const engine::Renderer& r) { return {r.sortingLayer, r.sortingOrder}; }

// The lowest and highest draw order of the renderers of type R in a tree.
template <class R = engine::Renderer>
std::pair<Order, Order> OrderRange(engine::SceneObject& root) {
  Order lo{INT_MAX, INT_MAX}, hi{INT_MIN, INT_MIN};
  for (R* r : root.GetComponentsInChildren<R>(true)) {
    lo = std::min(lo, OrderOf(*r));
    hi = std::max(hi, OrderOf(*r));
  }
  return {lo, hi};
}

class ArcherLook : public testing_support::LevelSession {};

TEST_F(ArcherLook, FiguresAndArrowsDrawOverEveryLevelsGeometry) {
  std::string error;
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow(ConfiguredLevels().front(), &error)) << error;
  // Arrows and texts are pooled templates: their orders hold for every level.
  Order arrowLowest{INT_MAX, INT_MAX};
  for (const char* t : {"arrow", "arrow_enemy"}) {
    engine::SceneObject* arrow = engine::Instantiate(t);
    ASSERT_TRUE(arrow) << t;
    arrowLowest = std::min(arrowLowest, OrderRange(*arrow).first);
  }
  Order barHighest{INT_MIN, INT_MIN};
  for (const char* t : {"health_blue", "health_red"}) barHighest = std::max(barHighest, OrderRange(*engine::Instantiate(t)).second);
  for (const char* t : {"fade_text", "fade_text_super"})
    EXPECT_GT(OrderRange(*engine::Instantiate(t)).first, barHighest) << t << " over the health bars and numbers";

  for (const std::string& name : ConfiguredLevels()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(world.engine().scenes().LoadSceneNow(name, &error)) << error;
    world.Frames(1);
    Order figureLowest{INT_MAX, INT_MAX}, figureHighest{INT_MIN, INT_MIN};
    std::set<engine::SceneObject*> figures;
    for (game::Avatar* a : world.engine().FindObjectsOfType<game::Avatar>()) {
      figures.insert(&a->gameObject());
      // The body, bow and eye; the aim line and effects the figure carries draw over anything.
      auto [lo, hi] = OrderRange<engine::ShapeRenderer>(a->gameObject());
      figureLowest = std::min(figureLowest, lo);
      figureHighest = std::max(figureHighest, hi);
    }
    ASSERT_GE(figures.size(), 2u);
    EXPECT_GT(arrowLowest, figureHighest) << "arrows over the figures they stick in";
    // Solid level geometry: renderers on objects with a solid collider outside any figure.
    for (engine::Collider2D* c : world.engine().FindObjectsOfType<engine::Collider2D>()) {
      if (c->isTrigger()) continue;
      engine::SceneObject& o = c->gameObject();
      bool inFigure = false;
      for (engine::Transform* t = &o.transform(); t && !inFigure; t = t->parent())
        inFigure = figures.count(&t->gameObject()) > 0;
      if (inFigure) continue;
      for (engine::Renderer* r : o.GetComponentsInChildren<engine::Renderer>(true))
        EXPECT_LT(OrderOf(*r), figureLowest) << o.name << " would cover a figure";
    }
  }
}

TEST_F(ArcherLook, EveryArcherHasItsArmsAndHeadWiredAndEnemiesTheirOwnBars) {
  int enemyArchers = 0;
  for (const std::string& name : ConfiguredLevels()) {
    SCOPED_TRACE(name);
    std::string error;
    ASSERT_TRUE(world.engine().scenes().LoadSceneNow(name, &error)) << error;
    world.Frames(1);
    game::LevelManager* level = world.engine().FindObjectsOfType<game::LevelManager>().front();
    const std::string playerBar = level->playerAvatar->healthBarString;
    for (AvatarArcher* a : world.engine().FindObjectsOfType<AvatarArcher>()) {
      SCOPED_TRACE(a->gameObject().name);
      EXPECT_TRUE(a->lHandIK && a->rHandIK && a->lHandIKTarget && a->rHandIKTarget && a->lIKTarget && a->rIKTarget &&
                  a->lRestIKTarget && a->rRestIKTarget && a->HeadLookPivot);
      EXPECT_NE(a->lHandIK.get(), a->rHandIK.get());
      EXPECT_EQ(a->lHandIK->Target.get(), a->lHandIKTarget.get()) << "the solver reaches for the hand target";
      EXPECT_EQ(a->rHandIK->Target.get(), a->rHandIKTarget.get());
      EXPECT_TRUE(a->arrowAnchor && a->arrowAnchor->parent() == a->aimAnchor.get()) << "the arrow turns with the bow";
      enemyArchers += a != level->playerAvatar.get();
    }
    for (const auto& bot : level->enemies)
      EXPECT_NE(bot->avatar->healthBarString, playerBar) << bot->gameObject().name;
  }
  EXPECT_GE(enemyArchers, 3);
}

TEST_F(ArcherLook, TheAimLinesThreeLooksDiffer) {
  std::string error;
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow(ConfiguredLevels().front(), &error)) << error;
  world.Frames(1);
  AvatarArcher& a = *world.engine().FindObjectsOfType<game::LevelManager>().front()->playerAvatar;
  ASSERT_TRUE(a.aimLine && a.aimHitMarker);
  const engine::Color looks[] = {a.aimArrowMaterial, a.aimJumpMaterial, a.aimCantJumpMaterial};
  EXPECT_TRUE(looks[0] != looks[1] && looks[1] != looks[2] && looks[0] != looks[2]);
  EXPECT_EQ(a.aimHitMarkerSprite, game::kAimMarkerArrow);
  EXPECT_EQ(a.jumpHitMarkerSprite, game::kAimMarkerJump);
  EXPECT_EQ(a.cantJumpHitMarkerSprite, game::kAimMarkerCantJump);

  // One arrow: a shot, then the jump look, a jump, then the look of a jump not ready.
  a.CreateArrowCounter(1);
  world.Frames(2);
  auto aim = [&] {
    a.CreateArrow();
    a.AimAt({1.0f, 0.4f}, 1.0f);
    return std::pair{a.aimLine->color, a.aimHitMarker->sprite};
  };
  EXPECT_EQ(aim(), std::pair(a.aimArrowMaterial, a.aimHitMarkerSprite));
  a.ShootArrow();
  world.Frames(2);
  EXPECT_EQ(aim(), std::pair(a.aimJumpMaterial, a.jumpHitMarkerSprite));
  a.ShootArrow();
  world.Frames(2);
  EXPECT_EQ(aim(), std::pair(a.aimCantJumpMaterial, a.cantJumpHitMarkerSprite));
}

}  // namespace
