// The message screen from its real template: the text it is given, and OK fading it out before
// the caller hears of it.
#include "game/ui/TutorialUi.hpp"

#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "game/support/SpineWorld.hpp"

namespace game {
namespace {

TEST(TutorialUi, OkFadesTheScreenOutAndCallsBackOnce) {
  testing_support::SpineWorld world;
  GameUi* gameUi = world.MakeGameUi();
  TutorialUi* screen = gameUi->tutorialUi();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->tutorialText && screen->okButton) << "the template wires its parts";
  int called = 0;
  screen->Init("Press and drag to aim.", [&] { ++called; });
  screen->Show(true);
  EXPECT_EQ(screen->tutorialText->text, "Press and drag to aim.");

  screen->okButton->Click();
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(screen->gameObject().activeSelf()) << "fading out";
  world.w.Seconds(0.25f);
  EXPECT_FALSE(screen->gameObject().activeSelf());
  EXPECT_EQ(called, 1);

  screen->Init("No one to tell.", nullptr);
  screen->Show(true);
  screen->okButton->Click();  // an empty callback is fine
  world.w.Seconds(0.25f);
  EXPECT_FALSE(screen->gameObject().activeSelf());
}

}  // namespace
}  // namespace game
