// Steady play allocates nothing: real levels played headless by the built-in player (kept alive,
// as the level bench keeps it) through their first kills, coin drops, effects and, in the
// tutorial, the controls choice with its profile save and input change. Counted after the
// level's first second, as the bench counts.
#include "support/CountingNew.hpp"

#include <string>

#include "app/lib/Autoplay.hpp"
#include "engine/core/BlockPool.hpp"
#include "engine/core/Engine.hpp"
#include "game/bots/Bot.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/flow/LevelManager.hpp"
#include "play/support/LevelSession.hpp"

namespace {

constexpr int kUndying = 1000000;

class PlayAllocations : public testing_support::LevelSession, public ::testing::WithParamInterface<const char*> {
 protected:
  struct Play {
    long long blocks = 0;  // in the counted frames
    int frames = 0;        // counted
    int kills = 0;
    int saves = 0;
  };
  /// The level loaded once more from the one under way.
  game::LevelManager* EnterAgain(const std::string& scene) {
    game::LevelManager* before = game::LevelManager::Instance;
    gm->PlayDebugLevel(scene);
    EXPECT_TRUE(RunUntil([&] { return game::LevelManager::Instance && game::LevelManager::Instance != before; }, 6.0f));
    game::LoadingScreenUi* loading = gm->gameUi ? gm->gameUi->loadingScreenUi() : nullptr;
    EXPECT_TRUE(RunUntil([&] { return !loading || !loading->gameObject().activeInHierarchy(); }, 2.0f));
    return game::LevelManager::Instance != before ? game::LevelManager::Instance : nullptr;
  }
  /// Ten seconds of the built-in player in `scene`, counting from its second second on.
  Play PlayLevel(const std::string& scene, bool again) {
    Play out;
    game::LevelManager* level = again ? EnterAgain(scene) : EnterLevel(scene);
    if (!level) return out;
    engine::Ref<game::LevelManager> levelRef(level);
    level->playerAvatar->SetHealth(kUndying, kUndying);
    app::Autoplay player(app::AutoplayOptions{.controls = {}, .skipMenus = true});
    const int savesBefore = settings.saves;
    const int killsBefore = level->EnemiesKilledCount();
    for (int f = 0; f < 60 * 10; ++f) {
      game::LevelManager* lm = levelRef.get();
      if (!lm || lm->ending()) break;
      player.BeforeFrame();
      counting = f >= 60;
      allocations = 0;
      world.Frames(1);
      counting = false;
      if (f >= 60) {
        out.blocks += allocations;
        ++out.frames;
      }
    }
    EXPECT_EQ(player.error(), "");
    if (game::LevelManager* lm = levelRef.get()) out.kills = lm->EnemiesKilledCount() - killsBefore;
    out.saves = settings.saves - savesBefore;
    return out;
  }
};

// Played twice, as the level bench plays each level: the first play is where lists that live
// for the whole process (the renderers', say) find their size.
TEST_P(PlayAllocations, ASecondPlayTakesNoHeapBlockAfterItsFirstSecond) {
  if (!engine::BlockPool::Pooling()) GTEST_SKIP() << "routine frames and tween cores go straight to the heap in this build";
  const std::string scene = GetParam();
  PlayLevel(scene, false);
  const Play play = PlayLevel(scene, true);
  ASSERT_GT(play.frames, 60) << "the level ended within its second second";
  ASSERT_GT(play.kills, 0) << "the counted play included a kill and its coins";
  if (scene == "Tutorial") {
    ASSERT_GT(play.saves, 0) << "the controls choice was pressed and saved";
  }
  EXPECT_EQ(play.blocks, 0) << "heap blocks in " << play.frames << " frames of " << scene;
}

// The tutorial (controls choice, step texts, analytics) and levels whose coin drops grew Box2D's
// broad-phase tree in play.
INSTANTIATE_TEST_SUITE_P(Levels, PlayAllocations, ::testing::Values("Tutorial", "Level 3", "Level 10"),
                         [](const auto& param) {
                           std::string name = param.param;
                           std::erase(name, ' ');
                           return name;
                         });

}  // namespace
