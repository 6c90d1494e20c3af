// The shipped effect templates: every effect the Effects object lists loads from its file, spawns
// by name and goes back to the pool by itself (or through its owner's call, for the ones an owner
// keeps), and the floating texts get their size rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/JsonAssets.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"
#include "game/effects/EffectObject.hpp"
#include "game/combat/CombatComponents.hpp"
#include "game/combat/RagdollComponents.hpp"
#include "game/effects/EffectsComponents.hpp"
#include "game/effects/EffectsManager.hpp"
#include "game/effects/EffectsShowcase.hpp"
#include "game/effects/TextFadeEffectObject.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using game::EffectObject;
using game::EffectsManager;

namespace {
class EffectTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    ENGINE_REGISTER_COMPONENTS(Camera, ShapeRenderer, SpriteRenderer, LineRenderer, ParticleSystem, WorldText);
    game::RegisterEffectsComponents();
    game::RegisterCombatComponents();  // the health bar lives with the avatars
    game::RegisterRagdollComponents();  // and the arrow counter with the archer
    Templates::Clear();
    EffectsManager::ClearCache();
    assets = InstallJsonAssets(w.engine());
  }
  void TearDown() override {
    assets.reset();
    Templates::Clear();
    EffectsManager::ClearCache();
  }
  EffectsManager* LoadManager() {
    SceneObject* root = Instantiate("Effects");
    return root ? root->GetComponent<EffectsManager>() : nullptr;
  }
  testing_support::TestWorld w;
  std::unique_ptr<JsonAssets> assets;
};

float LongestParticleLife(SceneObject& obj) {
  float longest = 0.0f;
  for (ParticleSystem* ps : obj.GetComponentsInChildren<ParticleSystem>(true))
    longest = std::max(longest, ps->maxStartLifetime());
  return longest;
}
}  // namespace

TEST_F(EffectTemplates, EveryListedEffectSpawnsPlaysAndReturnsToThePool) {
  EffectsManager* m = LoadManager();
  ASSERT_NE(m, nullptr) << "the Effects template loads";
  ASSERT_GE(m->effectPrefabs.size(), 12u);
  for (const TemplateRef& ref : m->effectPrefabs) {
    SCOPED_TRACE(ref.name);
    const size_t reserved = ObjectPool::InactiveCount(ref.name);  // built ahead by the manager
    EffectObject* e = EffectsManager::CreateEffect(ref.name, Vector3(1, 2, 0), Quaternion::identity());
    ASSERT_NE(e, nullptr);
    SceneObject& obj = e->gameObject();
    EXPECT_EQ(obj.name, ref.name) << "an effect's name is its template's object name";
    EXPECT_EQ(e->transform().position(), Vector3(1, 2, 0));
    auto systems = obj.GetComponentsInChildren<ParticleSystem>(true);
    int mostLive = 0;
    for (int frame = 0; frame < 18; ++frame) {
      w.Frames(1);
      int live = 0;
      for (ParticleSystem* ps : systems) live += ps->particleCount();
      mostLive = std::max(mostLive, live);
    }
    if (!systems.empty()) {
      ASSERT_NE(e->particle.get(), nullptr);
      EXPECT_GT(mostLive, 0) << "its particles show in the first 0.3 s";
    }
    if (e->autoDespawn) {
      // Returning before the last particle dies would cut the burst off mid-flight.
      EXPECT_GE(e->despawnTime, LongestParticleLife(obj));
      w.Seconds(e->despawnTime + 0.1f);
    } else {
      e->StopParticleAndDespawn();
      w.Seconds(LongestParticleLife(obj) + 0.1f);
    }
    EXPECT_FALSE(obj.activeSelf()) << "back in the pool";
    // The spawn took a reserved instance and gave it back; none was built on the way.
    EXPECT_EQ(ObjectPool::InactiveCount(ref.name), std::max<size_t>(reserved, 1));
  }
}

TEST_F(EffectTemplates, FloatingTextsTakeTheirTextAndSize) {
  ASSERT_NE(LoadManager(), nullptr);
  struct Case {
    const char* text;
    bool isSuper;
    float size;
    float fontSize;  // world units: (size, +5 when emphasised) x 0.1
  };
  for (const Case& c : {Case{"TELEPORT", false, 10, 1.0f}, Case{"x1.2", true, 6, 1.1f}, Case{"+3", false, 5, 0.5f},
                        Case{"15", true, 10, 1.5f}}) {
    SCOPED_TRACE(c.text);
    game::TextFadeEffectObject* t = EffectsManager::CreateTextFadeEffect(c.text, Vector3(0, 1, 0), c.isSuper, c.size);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject().name, c.isSuper ? "fade_text_super" : "fade_text");
    ASSERT_NE(t->text.get(), nullptr);
    EXPECT_EQ(t->text->text, c.text);
    EXPECT_FLOAT_EQ(t->text->fontSize, c.fontSize);
    EXPECT_TRUE(t->text->bold);
    EXPECT_NE(t->text->style, TextStyle::Plain) << "texts are outlined";
    EXPECT_FLOAT_EQ(t->transform().position().z, -1.0f);
  }
}

TEST_F(EffectTemplates, ShowcaseSceneLoadsAndRuns) {
  std::string error;
  ASSERT_TRUE(w.engine().scenes().LoadSceneNow("EffectsTest", &error)) << error;
  w.Seconds(3.0f);  // past the first round's returns and into the second round
  ASSERT_EQ(w.engine().FindObjectsOfType<game::EffectsShowcase>().size(), 1u);
  EXPECT_NE(EffectsManager::Instance(), nullptr);
  size_t active = 0;
  for (EffectObject* e : w.engine().FindObjectsOfType<EffectObject>())
    if (e->gameObject().activeSelf()) ++active;
  EXPECT_GE(active, 12u) << "the second round is out, the kept effects still shown";
}
