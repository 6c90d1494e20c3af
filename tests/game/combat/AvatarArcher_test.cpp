#include "game/combat/AvatarArcher.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/LineRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/effects/AttachableEffectObject.hpp"
#include "game/effects/TextFadeEffectObject.hpp"
#include "game/support/CombatWorld.hpp"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using game::Arrow;
using game::AvatarArcher;
using game::AvatarRagdoll;
using game::HitData;
using testing_support::SpawnCounter;

namespace {

struct FloatingText {
  std::string text;
  bool strong;
};

// A weightless world with one archer, one target figure and the effect templates the archer uses.
struct ArcherWorld {
  testing_support::CombatWorld cw{{0.0f, 0.0f}};
  AvatarArcher* archer = nullptr;
  AvatarRagdoll* target = nullptr;
  engine::LineRenderer* line = nullptr;
  engine::SpriteRenderer* marker = nullptr;

  ArcherWorld() {
    game::figure_layers::SetupFigureLayerCollisions();
    using engine::Scene;
    using engine::Transform;
    for (const char* name : {"fade_text", "fade_text_super"}) {
      engine::Templates::Register(name, [name](Scene& s, Transform* parent, std::string&) {
        SceneObject* o = s.CreateObject(name, parent);
        auto* fade = static_cast<game::TextFadeEffectObject*>(
            o->AttachDeferred(std::make_unique<game::TextFadeEffectObject>()));
        SceneObject* t = s.CreateObject("Text", &o->transform());
        fade->text = static_cast<engine::WorldText*>(t->AttachDeferred(std::make_unique<engine::WorldText>()));
        return o;
      });
    }
    engine::Templates::Register("arrow_combo_trail", [](Scene& s, Transform* parent, std::string&) {
      SceneObject* o = s.CreateObject("arrow_combo_trail", parent);
      o->AttachDeferred(std::make_unique<game::AttachableEffectObject>());
      o->AttachDeferred(std::make_unique<SpawnCounter>());
      return o;
    });
    auto* effects = game::EffectsManager::Instance();
    for (const char* n : {"fade_text", "fade_text_super", "arrow_combo_trail"}) effects->effectPrefabs.push_back({n});

    game::Figure f = game::BuildFigure(cw.w.scene(), nullptr, {});
    archer = static_cast<AvatarArcher*>(f.root->AttachDeferred(std::make_unique<AvatarArcher>()));
    archer->aimAnchor = f.aimPivot;
    archer->arrowAnchor = f.aimPivot;
    line = cw.w.Create("AimLine")->AddComponent<engine::LineRenderer>();
    marker = cw.w.Create("Marker")->AddComponent<engine::SpriteRenderer>();
    archer->aimLine = line;
    archer->aimHitMarker = marker;
    archer->aimLineLayerData.layerMask = 1;  // the default layer only: walls, not figures
    f.root->Awaken();

    game::Figure t = game::BuildFigure(cw.w.scene(), nullptr, {.layer = game::figure_layers::kEnemy});
    target = static_cast<AvatarRagdoll*>(t.root->AttachDeferred(std::make_unique<AvatarRagdoll>()));
    t.root->transform().SetPosition({30, 0, 0});
    t.root->Awaken();
  }

  std::vector<SceneObject*> ActiveTexts() {
    std::vector<SceneObject*> out;
    for (auto* fade : engine::Engine::Get().FindObjectsOfType<game::TextFadeEffectObject>())
      if (fade->gameObject().activeInHierarchy()) out.push_back(&fade->gameObject());
    return out;
  }

  // Nocks, aims and looses an arrow, then lands it on `where` (no dispatcher: a miss). Returns the
  // floating texts the landing created.
  std::vector<FloatingText> ShootAndLand(game::EventDispatcher* where, Arrow** shot = nullptr) {
    archer->CreateArrow();
    Arrow* a = archer->CurrentArrow();
    archer->AimAt({1, 0}, 1.0f);
    archer->ShootArrow();
    std::vector<SceneObject*> before = ActiveTexts();
    std::set<SceneObject*> old(before.begin(), before.end());
    HitData h;
    h.arrow = a;
    h.hit = true;
    h.HitDispatcher = where;
    a->LandCallback(h);
    if (shot) *shot = a;
    std::vector<FloatingText> made;
    for (SceneObject* o : ActiveTexts())
      if (!old.count(o))
        made.push_back({o->GetComponent<game::TextFadeEffectObject>()->text->text, o->name == "fade_text_super"});
    return made;
  }

  game::EventDispatcher* TargetTorso() {
    return target->Torso()->gameObject().GetComponent<game::EventDispatcher>();
  }
};

TEST(AvatarArcher, PreviewHasTwentyPointsTenthOfASecondApartAndStopsAtTheFirstWall) {
  struct Case {
    const char* name;
    bool wall;
    int points;
  };
  for (const Case& c : {Case{"open", false, 20}, Case{"wall between points 4 and 5", true, 5}}) {
    SCOPED_TRACE(c.name);
    ArcherWorld w;
    w.archer->CreateArrow();
    const Vector3 start = w.archer->CurrentArrow()->transform().position();
    // Full power at the default maxForce: 5 units/s, so points are 0.5 apart; the wall sits
    // halfway between the 4th (x + 1.5) and 5th (x + 2) points.
    const float wallFace = start.x + 1.75f - 0.05f;
    if (c.wall) w.cw.Box("wall", {start.x + 1.75f, start.y}, {0.1f, 10.0f});
    w.archer->AimAt({1, 0}, 1.0f);
    EXPECT_FLOAT_EQ(w.archer->CurrentArrow()->StartingVelocity().x, 5.0f);
    ASSERT_EQ(w.line->positionCount(), c.points);
    for (int i = 0; i < c.points - (c.wall ? 1 : 0); ++i)
      EXPECT_NEAR(w.line->GetPosition(i).x, start.x + 0.5f * static_cast<float>(i), 1e-4f) << i;
    const Vector3 last = w.line->GetPosition(c.points - 1);
    if (c.wall) {
      EXPECT_NEAR(last.x, wallFace, 1e-3f);
    }
    EXPECT_NEAR((w.marker->transform().position() - last).magnitude(), 0.0f, 1e-4f);
    EXPECT_TRUE(w.marker->gameObject().activeSelf());
  }
}

TEST(AvatarArcher, ComboTextBonusAndTrailFollowTheHitsBeforeTheShot) {
  struct Case {
    const char* name;
    bool player;
    int hitsBefore;
    const char* comboText;  // nullptr: none
    bool strong;
    int bonus;
    int trails;
  };
  for (const Case& c : {Case{"player, third hit", true, 2, "x1.2", false, 2, 0},
                        Case{"player, sixth hit", true, 5, "x1.5", true, 5, 1},
                        Case{"enemy hits the player", false, 2, nullptr, false, 0, 0}}) {
    SCOPED_TRACE(c.name);
    ArcherWorld w;
    w.archer->IsMainPlayer = c.player;
    for (int i = 0; i < c.hitsBefore; ++i) w.ShootAndLand(w.TargetTorso());
    std::vector<int> combo;
    w.archer->OnHitComboChanged.Add([&](game::Avatar&, int n) { combo.push_back(n); });
    SpawnCounter::Counts().clear();

    Arrow* a = nullptr;
    std::vector<FloatingText> texts = w.ShootAndLand(w.TargetTorso(), &a);
    EXPECT_EQ(SpawnCounter::Counts()["arrow_combo_trail"], c.trails);
    EXPECT_EQ(a->AdditionalDamage, c.bonus);
    EXPECT_EQ(combo, std::vector<int>{c.hitsBefore + 1});
    const std::string damage = std::to_string(10 + c.bonus);
    std::vector<std::string> got;
    for (const FloatingText& t : texts) got.push_back(t.text);
    std::vector<std::string> want;
    if (c.comboText) want.push_back(c.comboText);
    want.push_back(damage);
    EXPECT_EQ(got, want);
    if (c.comboText && !texts.empty()) {
      EXPECT_EQ(texts.front().strong, c.strong);
    }
    EXPECT_FALSE(w.archer->HasArrow());
  }
}

TEST(AvatarArcher, AMissResetsTheComboOnceAndASecondMissRaisesNothing) {
  ArcherWorld w;
  w.archer->IsMainPlayer = true;
  for (int i = 0; i < 4; ++i) w.ShootAndLand(w.TargetTorso());
  std::vector<int> combo;
  w.archer->OnHitComboChanged.Add([&](game::Avatar&, int n) { combo.push_back(n); });
  EXPECT_TRUE(w.ShootAndLand(nullptr).empty());
  EXPECT_EQ(combo, std::vector<int>{0});
  w.ShootAndLand(nullptr);
  EXPECT_EQ(combo, std::vector<int>{0});
  // The next hit starts again at x1.
  std::vector<FloatingText> texts = w.ShootAndLand(w.TargetTorso());
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front().text, "x1");
}

TEST(AvatarArcher, APlayersHeadShotOnTheThirdHitDealsFifteenPlusThreeAndCountsACritical) {
  ArcherWorld w;
  w.archer->IsMainPlayer = true;
  w.target->Init();
  w.cw.w.Frames(1);  // the target accepts hits from its second frame on
  std::vector<int> totals, crits;
  w.archer->OnTotalDamageDealtChanged.Add([&](game::Avatar&, int n) { totals.push_back(n); });
  w.archer->OnHitEnemyOnCriticalPart.Add([&](game::Avatar&, int n) { crits.push_back(n); });
  for (int i = 0; i < 2; ++i) w.ShootAndLand(w.TargetTorso());  // scored, but no damage dealt

  w.archer->CreateArrow();
  Arrow* a = w.archer->CurrentArrow();
  const Vector3 from = a->transform().position();
  const Vector3 head = w.target->Head()->transform().position() + Vector3(0.0f, 0.25f, 0.0f);
  w.archer->SetMaxForce(50.0f);
  w.archer->AimAt({head.x - from.x, head.y - from.y}, 1.0f);
  w.archer->ShootArrow();
  w.cw.FramesUntil([&] { return !a->IsFlying(); }, 120);
  ASSERT_FALSE(a->IsFlying());
  EXPECT_EQ(a->Damage, 15);
  EXPECT_EQ(a->AdditionalDamage, 3);
  EXPECT_EQ(w.target->Health(), 20 - 18);
  EXPECT_EQ(totals, (std::vector<int>{10, 10 + 11, 21 + 18}));  // x1, x1.1, then x1.2 on 15
  EXPECT_EQ(crits, std::vector<int>{1});
}

TEST(AvatarArcher, OnlyALivingAvatarCountsAndOnlyAMissBreaksTheCombo) {
  struct Case {
    const char* name;
    bool avatar;
    bool dead;
    int comboAfter;
    const char* damageText;  // with the x1.1 bonus only where the hit counts
  };
  for (const Case& c : {Case{"living avatar", true, false, 2, "11"}, Case{"dead avatar", true, true, 1, "10"},
                        Case{"object without an avatar", false, false, 1, "10"}}) {
    SCOPED_TRACE(c.name);
    ArcherWorld w;
    w.archer->IsMainPlayer = true;
    w.ShootAndLand(w.TargetTorso());
    game::EventDispatcher* d = w.TargetTorso();
    if (!c.avatar) d = w.cw.Box("crate", {10, 0}, {1, 1})->AddComponent<game::EventDispatcher>();
    if (c.dead) {
      w.cw.w.Frames(1);
      d->OnDamaged(100, nullptr);
      ASSERT_TRUE(w.target->Dead());
    }
    std::vector<int> combo;
    w.archer->OnHitComboChanged.Add([&](game::Avatar&, int n) { combo.push_back(n); });
    std::vector<FloatingText> texts = w.ShootAndLand(d);
    EXPECT_EQ(combo.empty() ? 1 : combo.back(), c.comboAfter);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, c.damageText) << "the damage number floats for every dispatcher";
  }
}

TEST(AvatarArcher, AShotInMidFallLiftsEveryPart) {
  ArcherWorld w;
  for (const auto& [name, part] : w.archer->bodyPartList()) part->SetVelocity({2.0f, -4.0f});
  w.archer->CreateArrow();
  w.archer->AimAt({1, 0}, 1.0f);
  w.archer->ShootArrow();
  for (const auto& [name, part] : w.archer->bodyPartList()) {
    EXPECT_FLOAT_EQ(part->velocity().x, 2.0f) << name;
    EXPECT_FLOAT_EQ(part->velocity().y, 1.0f) << name;
  }
}

TEST(AvatarArcher, WithoutArrowsAReleaseJumpsAtThreeQuartersSpeedThenWaitsForTheCooldown) {
  ArcherWorld w;
  w.cw.w.Frames(1);  // the jump timer starts at 0 (not ready) and runs down in Update
  w.archer->CreateArrowCounter(1);
  w.archer->CreateArrow();
  w.archer->AimAt({1, 0}, 1.0f);
  w.archer->ShootArrow();
  EXPECT_EQ(w.archer->ArrowCount(), 0);
  EXPECT_TRUE(w.archer->RestingArms());

  w.archer->CreateArrow();
  Arrow* held = w.archer->CurrentArrow();
  EXPECT_FALSE(held->gameObject().activeSelf());
  EXPECT_EQ(held->transform().parent(), &w.archer->Torso()->transform());
  const Vector2 aimBefore = w.archer->GetAimDir();
  w.archer->AimAt({0, 1}, 1.0f);
  EXPECT_EQ(w.archer->GetAimDir(), aimBefore);  // no arrows: the bow does not turn
  ASSERT_TRUE(w.archer->CanJump());
  w.archer->ShootArrow();
  EXPECT_NEAR(w.archer->Torso()->velocity().y, 3.75f, 1e-4f);
  EXPECT_FALSE(w.archer->CanJump());

  w.cw.w.Frames(10);
  const Vector2 v = w.archer->Torso()->velocity();
  w.archer->AimAt({1, 0}, 1.0f);
  w.archer->ShootArrow();
  EXPECT_NEAR(w.archer->Torso()->velocity().x, v.x, 1e-4f);  // within the cooldown: no launch
  EXPECT_NEAR(w.archer->Torso()->velocity().y, v.y, 1e-4f);
}

TEST(AvatarArcher, APickupOnTheUnlimitedCountDoesNotWrapIntoJumping) {
  ArcherWorld w;
  w.archer->ChangeArrowCount(+1);
  EXPECT_EQ(w.archer->ArrowCount(), AvatarArcher::kUnlimitedArrows);
  w.archer->ChangeArrowCount(-1);
  EXPECT_EQ(w.archer->ArrowCount(), AvatarArcher::kUnlimitedArrows - 1);
}

}  // namespace
