// The free-roam scene from the main menu: it loads, the character stands and walks, the crates
// float in the pool, Esc returns to the menu.
#include <SDL2/SDL_keycode.h>

#include "engine/physics3d/Rigidbody.hpp"
#include "engine/ui/Button.hpp"
#include "game/freeroam/Buoyancy.hpp"
#include "game/freeroam/QorCharacter.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "support/LevelSession.hpp"

using namespace engine;

class FreeRoamScene : public testing_support::LevelSession {
 protected:
  // Takes the first object in the active scene that carries the component, or null if none does,
  // so call it only once the free-roam scene is active.
  game::QorCharacter* Hero() {
    for (const auto& o : world.engine().ActiveScene().objects())
      if (auto* q = o->GetComponent<game::QorCharacter>()) return q;
    return nullptr;
  }
};

TEST_F(FreeRoamScene, OpensFromTheMenuWalksFloatsCratesAndGoesBack) {
  settings.SetInt("GDPR", 1);
  game::PlayerData seed = game::PlayerData::LoadPlayerData(0);
  // Progress 0 would send Main on to the tutorial, so one completed level is stored before Main
  // loads.
  seed.SetLevelProgress_Command(1);
  std::string error;
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Main", &error)) << error;
  ASSERT_TRUE(RunUntilScene("Menu", 6.0f)) << Scene();
  game::GameManager* gm = game::GameManager::Instance;
  ASSERT_TRUE(gm && gm->gameUi);
  game::MainMenuUi* menu = gm->gameUi->mainMenuUi();
  ASSERT_TRUE(menu && menu->freeRoamButton);
  menu->freeRoamButton->Click();
  ASSERT_TRUE(RunUntilScene("FreeRoam", 3.0f)) << Scene();
  EXPECT_FALSE(menu->gameObject().activeInHierarchy());

  game::QorCharacter* hero = Hero();
  ASSERT_NE(hero, nullptr);
  world.Seconds(4.0f);  // the crates drop into the pool and settle
  EXPECT_FALSE(hero->isFalling);
  int floating = 0;
  for (const auto& o : world.engine().ActiveScene().objects()) {
    auto* b = o->GetComponent<game::Buoyancy>();
    if (!b || b->yBound == 0.0f) continue;  // the crates on land never touched water
    float y = o->transform().position().y;
    EXPECT_NEAR(y, b->yBound, 0.7f) << o->name;
    ++floating;
  }
  // The loop skips crates with a zero bound, so without this count it would also pass if none had
  // reached the water.
  EXPECT_EQ(floating, 6);

  Vector3 start = hero->transform().position();
  // The key stays down until the release event below, so the walk lasts about half a second and
  // must cover more than 2 units.
  Input::QueueKey({SDLK_LEFT, true});
  world.Seconds(0.5f);
  Input::QueueKey({SDLK_LEFT, false});
  world.Frames(2);
  EXPECT_LT(hero->transform().position().x, start.x - 2.0f);
  // With a unit forward vector, an x within 0.05 of -1 allows about 18 degrees either side of
  // straight left.
  EXPECT_NEAR((hero->transform().rotation() * Vector3::forward()).x, -1.0f, 0.05f);

  Input::QueueKey({SDLK_ESCAPE, true});
  world.Frames(1);
  Input::QueueKey({SDLK_ESCAPE, false});
  EXPECT_TRUE(RunUntilScene("Menu", 4.0f)) << Scene();
  EXPECT_TRUE(menu->gameObject().activeInHierarchy());
}
