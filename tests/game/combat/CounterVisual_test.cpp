/*
 * Follows the arrow counter from its templates to what the player sees: the number text, the icons
 * switched on, and the place it hovers. An archer drives it in the first test, SetCounter is
 * called directly in the others, and the last test takes the counter from the JSON assets instead
 * of templates written in code. Templates and component types have to be registered before a
 * counter is instantiated by name.
 */
#include "game/combat/CounterVisual.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/JsonAssets.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "game/combat/RagdollComponents.hpp"
#include "game/effects/EffectsComponents.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/support/CombatWorld.hpp"

using engine::SceneObject;
using engine::Vector3;
using game::AvatarArcher;
using game::CounterVisual;

namespace {

// "arrow_counter" as the game builds it: a counter with a container of icons and a number.
void RegisterCounterTemplates() {
  using engine::Scene;
  using engine::Transform;
  engine::Templates::Register("counter_icon", [](Scene& s, Transform* parent, std::string&) {
    return s.CreateObject("counter_icon", parent);
  });
  engine::Templates::Register("arrow_counter", [](Scene& s, Transform* parent, std::string&) {
    SceneObject* o = s.CreateObject("arrow_counter", parent);
    // Attached deferred, so the fields below are filled in before the component wakes.
    auto* c = static_cast<CounterVisual*>(o->AttachDeferred(std::make_unique<CounterVisual>()));
    c->autoDespawn = false;
    c->iconPrefab = {"counter_icon"};
    c->containerTransform = &s.CreateObject("Container", &o->transform())->transform();
    SceneObject* text = s.CreateObject("Count", c->containerTransform.get());
    c->countText = static_cast<engine::WorldText*>(text->AttachDeferred(std::make_unique<engine::WorldText>()));
    return o;
  });
  // Instance() must already be non-null here, which is why both callers build their CombatWorld
  // first.
  game::EffectsManager::Instance()->effectPrefabs.push_back({"arrow_counter"});
}

// Counts by active flag because the list also keeps hidden icons: after going from 1 to 0 its size
// is still 1, while this returns 0.
int ActiveIcons(const CounterVisual& c) {
  int n = 0;
  for (auto& icon : c.iconList()) n += icon->activeSelf() ? 1 : 0;
  return n;
}

TEST(CounterVisual, ArrowCounterOfOneShowsOneThenNoneAfterTheShotAndFollowsTheAnchor) {
  testing_support::CombatWorld cw{{0.0f, 0.0f}};
  game::figure_layers::SetupFigureLayerCollisions();
  RegisterCounterTemplates();
  game::Figure f = game::BuildFigure(cw.w.scene(), nullptr, {});
  // The anchors and the offset are set between the deferred attach and Awaken(), so the archer
  // wakes with them in place.
  auto* archer = static_cast<AvatarArcher*>(f.root->AttachDeferred(std::make_unique<AvatarArcher>()));
  archer->aimAnchor = f.aimPivot;
  archer->arrowAnchor = f.aimPivot;
  archer->healthBarFollowTransform = f.healthBarAnchor;
  archer->arrowCounterYOffset = 1.0f;
  f.root->Awaken();

  archer->CreateArrowCounter(1);
  CounterVisual* c = archer->ArrowCounter();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->countText->text, "1");
  EXPECT_EQ(c->iconList().size(), 1u);
  EXPECT_EQ(ActiveIcons(*c), 1);

  archer->CreateArrow();
  archer->AimAt({1, 0.2f}, 1.0f);
  archer->ShootArrow();
  EXPECT_EQ(archer->ArrowCount(), 0);
  EXPECT_EQ(c->countText->text, "0");
  EXPECT_EQ(c->iconList().size(), 1u);  // icons are hidden, never destroyed
  EXPECT_EQ(ActiveIcons(*c), 0);

  // Only active icons are compared here, so it does not matter whether the hidden icon is reused
  // or new ones are added.
  archer->ChangeArrowCount(3);
  EXPECT_EQ(c->countText->text, "3");
  EXPECT_EQ(ActiveIcons(*c), 3);

  f.root->transform().SetPosition({5, 2, 0});
  cw.w.Frames(1);
  // The 1 added in y is arrowCounterYOffset from above; the anchor is read after the frame, so any
  // movement of the figure during it is included.
  const Vector3 want = f.healthBarAnchor->position() + Vector3(0, 1, 0);
  EXPECT_NEAR((c->transform().position() - want).magnitude(), 0.0f, 1e-4f);
}

TEST(CounterVisual, HugeAndNegativeCountsAreSafe) {
  testing_support::CombatWorld cw;
  RegisterCounterTemplates();
  SceneObject* o = engine::Instantiate("arrow_counter");
  auto* c = o->GetComponent<CounterVisual>();
  c->SetCounter(AvatarArcher::kUnlimitedArrows);  // the default count must not build billions
  EXPECT_LE(c->iconList().size(), 64u);
  // A negative count shows no icons, but the text still prints the raw value.
  c->SetCounter(-4);
  EXPECT_EQ(ActiveIcons(*c), 0);
  EXPECT_EQ(c->countText->text, "-4");
}

TEST(CounterVisual, TheShippedArrowCounterShowsItsNumber) {
  testing_support::CombatWorld cw;
  // JSON components are looked up by type name, so the types are registered before the assets are
  // installed.
  ENGINE_REGISTER_COMPONENTS(engine::ShapeRenderer, engine::WorldText);
  game::RegisterEffectsComponents();
  game::RegisterRagdollComponents();
  auto assets = engine::InstallJsonAssets(cw.w.engine());
  SceneObject* o = engine::Instantiate("arrow_counter");
  ASSERT_NE(o, nullptr);
  auto* c = o->GetComponent<CounterVisual>();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->countText.get(), nullptr);
  c->SetCounter(2);
  EXPECT_EQ(c->countText->text, "2");
}

}  // namespace
