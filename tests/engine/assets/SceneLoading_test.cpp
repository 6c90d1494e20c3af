/*
 * Checks how scenes load from JSON, in the background and at once, and how the asset folder is
 * chosen. The fixture registers two component types and writes a ten-object level; the tests load
 * it through the engine's scene loader and inspect the active scene. Door and Lever add to a
 * shared counter in Awake, which tells staged objects from live ones. Failing loads run against a
 * scene with one known object, so leftovers show up in the counts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AssetTestFixture.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Scene.hpp"

using namespace engine;
using testing_support::AssetTest;
using testing_support::ExpectContainsAll;

namespace {
int g_awakes = 0;

class Door : public Component {
 public:
  ENGINE_COMPONENT(Door)
  float width = 1;
  void Fields(FieldVisitor& v) override { v("width", width); }
  void Awake() override { ++g_awakes; }
};

class Lever : public Component {
 public:
  ENGINE_COMPONENT(Lever)
  Ref<Door> door;
  Ref<Transform> arm;
  // Stays -1 unless Awake finds the door bound; 1 would mean the Door still had its default width.
  float seenWidth = -1;
  void Fields(FieldVisitor& v) override {
    v("door", door);
    v("arm", arm);
  }
  // Reads through the ref at wake time, so seenWidth records whether binding and the Door's own
  // fields were done by then.
  void Awake() override {
    ++g_awakes;
    if (door) seenWidth = door->width;
  }
};

// Ten top-level objects: a lever first that points at the gate built last, slices apart.
std::string LevelJson() {
  // A leading slash starts at the scene's top level, while plain Arm starts at the lever's own
  // top-level object.
  std::string objects = R"({"name": "Lever", "components": [{"type": "Lever", "door": "/Gate/Door", "arm": "Arm"}],
                            "children": [{"name": "Arm"}]})";
  for (int i = 0; i < 7; ++i) objects += R"(, {"name": "Rock)" + std::to_string(i) + R"(", "components": [{"type": "Door"}]})";
  objects += R"(, {"template": "crate", "name": "Crate", "position": [4, 0]})";
  objects += R"(, {"name": "Gate", "children": [{"name": "Door", "components": [{"type": "Door", "width": 2.5}]}]})";
  return R"({"scene": "Level", "objects": [)" + objects + "]}";
}

class SceneLoading : public AssetTest {
 protected:
  SceneLoading() : AssetTest(3) {}
  void SetUp() override {
    ENGINE_REGISTER_COMPONENTS(Door, Lever);
    AssetTest::SetUp();
    // The counter is a global that outlives the fixture, so wakes from an earlier test must be
    // cleared.
    g_awakes = 0;
    WriteTemplate("crate", R"({"name": "Crate", "components": [{"type": "Door", "width": 0.5}]})");
    WriteScene("level", LevelJson());
  }
};
}  // namespace

TEST_F(SceneLoading, BackgroundLoadBuildsInSlicesAndWakesOnlyAtTheSwitch) {
  Ref<SceneObject> old = world.Create("old");
  auto op = world.engine().scenes().LoadSceneAsync("level");
  std::vector<float> progress;
  // The cap of 30 frames turns a load that hangs into a failed assertion instead of an endless
  // loop.
  while (!op->isDone && progress.size() < 30) {
    world.Frames(1);
    progress.push_back(op->progress);
    if (!op->isDone) {
      EXPECT_EQ(g_awakes, 0) << "nothing wakes before the switch";
      EXPECT_TRUE(old) << "the old scene stays until the switch";
    }
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(op->error, "");
  // Parse, four slices of three objects, bind: progress rises every frame.
  EXPECT_GE(progress.size(), 5u) << ::testing::PrintToString(progress);
  // greater_equal finds the first neighbour pair that fails to rise, so 0.2, 0.4, 0.4 would stop
  // at the equal pair; reaching the end means a strict rise.
  EXPECT_TRUE(std::adjacent_find(progress.begin(), progress.end(), std::greater_equal<float>()) == progress.end())
      << "progress must rise each frame";
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);

  EXPECT_FALSE(old);
  EXPECT_EQ(world.scene().name(), "level");
  EXPECT_EQ(world.scene().RootObjects().size(), 10u);
  EXPECT_EQ(g_awakes, 10) << "7 rocks, the gate, the crate and the lever, each once";
  Lever* lever = world.scene().Find("Lever")->GetComponent<Lever>();
  EXPECT_EQ(lever->door.get(), world.scene().Find("Gate/Door")->GetComponent<Door>()) << "a forward scene path";
  EXPECT_FLOAT_EQ(lever->seenWidth, 2.5f);
  EXPECT_EQ(lever->arm.get(), &world.scene().Find("Lever/Arm")->transform()) << "relative to its top-level object";
  SceneObject* crate = world.scene().Find("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_FLOAT_EQ(crate->transform().position().x, 4.0f);
  EXPECT_FLOAT_EQ(crate->GetComponent<Door>()->width, 0.5f);
}

TEST_F(SceneLoading, FailedLoadsLeaveTheActiveSceneAsItWas) {
  std::string broken = LevelJson();
  // Only the gate's Door has a width in the level text. The 12 characters replaced are exactly the
  // key and its number, which leaves valid JSON with a boolean.
  broken.replace(broken.find("\"width\": 2.5"), 12, "\"width\": true");
  WriteScene("broken", broken);
  WriteScene("dangling", R"({"objects": [{"name": "L", "components": [{"type": "Lever", "door": "/Gate/Nope"}]}]})");
  WriteScene("badkey", R"({"scene": "x", "object": []})");
  world.Create("keep")->AddComponent<Door>();
  // Taken with keep's Door in place, so a staged component left behind would raise the count.
  const size_t components = world.engine().componentCount();
  g_awakes = 0;

  struct Case {
    const char* scene;
    std::vector<const char*> expect;
  };
  const Case cases[] = {
      {"broken", {"broken.json: Gate/Door: component Door: field width", "expected a number, got a boolean"}},
      {"dangling", {"dangling.json: L: component Lever: field door", "path '/Gate/Nope' names no object"}},
      {"badkey", {"badkey.json", "unknown key 'object'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    std::string error;
    EXPECT_FALSE(world.engine().scenes().LoadSceneNow(c.scene, &error));
    ExpectContainsAll(error, c.expect);

    auto op = world.engine().scenes().LoadSceneAsync(c.scene);
    // Eight frames cover the longest case, the ten-object level, which needs a parse, four slices
    // and a bind.
    world.Frames(8);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->error, error) << "the background load fails the same way";

    EXPECT_NE(world.scene().Find("keep"), nullptr);
    EXPECT_EQ(world.scene().objectCount(), 1u);
    EXPECT_EQ(world.engine().componentCount(), components) << "the staged objects are gone";
    EXPECT_EQ(g_awakes, 0);
  }
}

TEST_F(SceneLoading, CanLoadOnlyExistingFilesWithPlainNames) {
  auto& scenes = world.engine().scenes();
  EXPECT_TRUE(scenes.CanLoad("level"));
  WriteScene("worlds/one", R"({"objects": []})");
  EXPECT_TRUE(scenes.CanLoad("worlds/one"));
  EXPECT_TRUE(scenes.LoadSceneNow("worlds/one"));
  // level exists, so the second and third names are refused for their form; worlds is only the
  // folder that holds one.
  for (const char* name : {"missing", "../scenes/level", "/level", "", "worlds"}) EXPECT_FALSE(scenes.CanLoad(name)) << name;
}

TEST(AssetPaths, EnvironmentThenSourceTreeThenBesideTheExecutable) {
  testing_support::TempFolder source;
  const std::filesystem::path exe = "/opt/blinkbow/bin";
  EXPECT_EQ(AssetPaths::Resolve("/data/assets", source.path(), exe), "/data/assets");
  // An empty or null first argument counts as unset, the source folder is taken only if it exists,
  // and with no executable folder either the result is the relative path assets.
  EXPECT_EQ(AssetPaths::Resolve("", source.path(), exe), source.path());
  EXPECT_EQ(AssetPaths::Resolve(nullptr, source.path() / "gone", exe), exe / "assets");
  EXPECT_EQ(AssetPaths::Resolve(nullptr, "", ""), "assets");
}
