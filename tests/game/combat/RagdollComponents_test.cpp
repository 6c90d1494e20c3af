/*
 * Writes a ragdoll template to a temporary folder, installs the JSON assets from there and checks
 * that the instantiated object carries the authored values. It covers plain numbers, the body
 * parts the ragdoll collects and a reference given as a path to another object. The component
 * types are registered first, then the assets are installed, and only then is the template
 * instantiated by its file name.
 */
#include "game/combat/RagdollComponents.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/JsonAssets.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics2d/Physics2DComponents.hpp"
#include "engine/physics2d/Physics2DTestWorld.hpp"
#include "game/combat/AvatarRagdoll.hpp"
#include "game/combat/CombatComponents.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"
#include "game/combat/SimpleIK.hpp"

namespace {

// An authored ragdoll: two parts, a balanced torso and a one-bone arm reaching a grip.
constexpr const char* kTemplate = R"({"name": "Doll", "components": [
    {"type": "AvatarRagdoll", "totalHealth": 30, "damageRequiredToGoLimp": 4}],
  "children": [
    {"name": "torso", "components": [
        {"type": "Rigidbody2D", "mass": 2},
        {"type": "Rigidbody2DBalance", "restingAngle": 15, "force": 30}],
     "children": [
        {"name": "head", "position": [0, 1], "components": [{"type": "Rigidbody2D"}]},
        {"name": "arm", "children": [
            {"name": "hand", "position": [0.5, 0],
             "components": [{"type": "SimpleIK", "ChainLength": 1, "Target": "torso/grip", "SnapBackStrength": 0.5}]}]},
        {"name": "grip", "position": [0, 0.5]}]}]})";

TEST(RagdollComponents, AuthoredInATemplateFile) {
  testing_support::PhysicsTestWorld w;
  testing_support::TempFolder tmp;
  std::filesystem::create_directories(tmp.path() / "templates");
  // The unnamed stream closes at the end of this statement, so the file is complete on disk before
  // the assets are installed.
  std::ofstream(tmp.path() / "templates" / "doll.json") << kTemplate;
  engine::RegisterPhysics2DComponents();
  game::RegisterCombatComponents();
  game::RegisterRagdollComponents();
  auto assets = engine::InstallJsonAssets(w.engine(), tmp.path());

  engine::SceneObject* doll = engine::Instantiate("doll");
  ASSERT_NE(doll, nullptr) << engine::Templates::LastError();
  auto* a = doll->GetComponent<game::AvatarRagdoll>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Health(), 30);
  // Only torso and head have a Rigidbody2D; hand and grip have none and are not counted.
  EXPECT_EQ(a->bodyPartList().size(), 2u);
  EXPECT_EQ(a->Head(), a->GetBodyPart("head"));
  auto* b = doll->GetComponentInChildren<game::Rigidbody2DBalance>();
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->restingAngle, 15.0f);
  EXPECT_FLOAT_EQ(b->force, 30.0f);
  auto* ik = doll->GetComponentInChildren<game::SimpleIK>();
  ASSERT_NE(ik, nullptr);
  EXPECT_TRUE(ik->lastError().empty());
  ASSERT_TRUE(ik->Target);
  // The authored string "torso/grip" has become a transform. The path is written from the doll
  // down, not from the hand that holds the solver.
  EXPECT_EQ(ik->Target->gameObject().name, "grip");
  EXPECT_FLOAT_EQ(ik->SnapBackStrength, 0.5f);
  assets.reset();
  // Takes "doll" out of the static registry, so later tests in the same process do not find it.
  engine::Templates::Clear();
}

}  // namespace
