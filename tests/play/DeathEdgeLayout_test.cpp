// The scene-authoring command that lays out a level's death border: it writes a border around
// the level's geometry into the scene file, the file still loads, a second run writes the same
// text, and a name that is no scene changes nothing.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/lib/DeathEdgeLayout.hpp"
#include "engine/assets/AssetPaths.hpp"
#include "engine/assets/JsonAssets.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "game/hazards/DamageTrigger.hpp"
#include "game/hazards/DeathEdge.hpp"
#include "play/support/LevelSession.hpp"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DeathEdgeLayout : public testing_support::LevelSession {
 protected:
  // An asset folder like the real one with a copy of "Level 18" that has no border yet.
  fs::path Assets() {
    const fs::path real = engine::AssetPaths::Root();
    fs::create_directories(root.path() / "scenes");
    fs::create_directory_symlink(real / "templates", root.path() / "templates");
    fs::create_directory_symlink(real / "config", root.path() / "config");
    auto scene = nlohmann::ordered_json::parse(Read(real / "scenes" / "Level 18.json"));
    auto& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end();)
      it = it->value("name", "") == "DeathBorder" ? objects.erase(it) : it + 1;
    std::ofstream(root.path() / "scenes" / "Level 18.json") << scene.dump(1) << "\n";
    return root.path();
  }
  testing_support::TempFolder root;
};

TEST_F(DeathEdgeLayout, WritesABorderOutsideTheLevelThatLoadsAndIsTheSameOnASecondRun) {
  const fs::path assets = Assets();
  auto installed = engine::InstallJsonAssets(world.engine(), assets);
  const fs::path file = assets / "scenes" / "Level 18.json";
  ASSERT_EQ(app::RunDeathEdgeLayout(world.engine(), {"Level 18"}, assets), 0);
  const std::string first = Read(file);
  ASSERT_NE(first.find("\"DeathBorder\""), std::string::npos);

  std::string error;
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Level 18", &error)) << error;
  auto borders = world.engine().FindObjectsOfType<game::DeathEdge>();
  ASSERT_EQ(borders.size(), 1u);
  const game::DeathEdge& border = *borders.front();
  // The level's ground runs 57 to each side and from y = -30 up; its walls to y = 31.
  EXPECT_FLOAT_EQ(border.leftLimit, -61.0f);
  EXPECT_FLOAT_EQ(border.rightLimit, 61.0f);
  EXPECT_FLOAT_EQ(border.bottomLimit, -32.0f);
  EXPECT_FLOAT_EQ(border.topLimit, 45.0f);
  for (const game::DeathEdge::Edge* e : {&border.leftEdge, &border.rightEdge, &border.bottomEdge, &border.topEdge}) {
    ASSERT_TRUE(e->cube);
    EXPECT_FALSE(e->clouds.empty()) << e->cube->name << ": the loaded clouds are the edge's";
    auto* strip = e->cube->GetComponent<game::DamageTrigger>();
    ASSERT_NE(strip, nullptr);
    EXPECT_GE(strip->damage, 1000) << "a strip kills";
    // Each strip lies wholly outside its edge.
    const engine::Vector3 p = e->cube->transform().position(), s = e->cube->transform().localScale();
    if (e->dir.x < 0) {
      EXPECT_LE(p.x + s.x / 2, border.leftLimit + 1e-3f);
    }
    if (e->dir.x > 0) {
      EXPECT_GE(p.x - s.x / 2, border.rightLimit - 1e-3f);
    }
    if (e->dir.y < 0) {
      EXPECT_LE(p.y + s.y / 2, border.bottomLimit + 1e-3f);
    }
    if (e->dir.y > 0) {
      EXPECT_GE(p.y - s.y / 2, border.topLimit - 1e-3f);
    }
  }

  ASSERT_EQ(app::RunDeathEdgeLayout(world.engine(), {"Level 18"}, assets), 0);
  EXPECT_EQ(Read(file), first) << "the border is replaced, and laid out the same";
}

TEST_F(DeathEdgeLayout, ANameThatIsNoSceneChangesNothing) {
  const fs::path assets = Assets();
  auto installed = engine::InstallJsonAssets(world.engine(), assets);
  const std::string before = Read(assets / "scenes" / "Level 18.json");
  EXPECT_EQ(app::RunDeathEdgeLayout(world.engine(), {"Level 99"}, assets), 2);
  EXPECT_EQ(app::RunDeathEdgeLayout(world.engine(), {"../scenes/Level 18"}, assets), 2);
  std::ofstream(assets / "scenes" / "Broken.json") << "{\"scene\": \"Broken\", \"objects\": [{\"name\": 3}]}";
  EXPECT_EQ(app::RunDeathEdgeLayout(world.engine(), {"Broken"}, assets), 2);
  EXPECT_EQ(Read(assets / "scenes" / "Level 18.json"), before);
  EXPECT_EQ(Read(assets / "scenes" / "Broken.json"), "{\"scene\": \"Broken\", \"objects\": [{\"name\": 3}]}");
}

}  // namespace
