// The screen registry and Show: lazy creation, the hook order of every Show path, fades that a
// newer Show cuts short, the A/B template lookup and the full-screen input relay.
#include "game/ui/GameUi.hpp"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/support/SpineWorld.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/Button.hpp"
#include "game/ui/CurrencyContainerUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/SettingsUi.hpp"
#include "game/ui/TutorialUi.hpp"

namespace game {
namespace {

std::vector<std::string>* g_log = nullptr;

// A tutorial screen that writes its hooks into the log.
class ProbeTutorialUi : public TutorialUi {
 protected:
  void OnOpen() override { g_log->push_back("open"); }
  void OnClose() override { g_log->push_back("close"); }
};

class ScreenShow : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    engine::Templates::Register("TutorialUi", [](engine::Scene& scene, engine::Transform* parent, std::string&) {
      engine::RectTransform* rt = engine::RectTransform::Create(scene, "TutorialUi", parent);
      rt->Stretch();
      auto* screen = rt->gameObject().AddComponent<ProbeTutorialUi>();
      screen->canvasGroup = rt->gameObject().AddComponent<engine::CanvasGroup>();
      return &rt->gameObject();
    });
    gameUi = world.MakeGameUi();
  }
  std::string Log() {
    std::string s;
    for (auto& e : log) s += (s.empty() ? "" : " ") + e;
    log.clear();
    return s;
  }
  float Alpha(BaseScreenUi* s) { return s->canvasGroup->alpha; }

  testing_support::SpineWorld world;
  GameUi* gameUi = nullptr;
  std::vector<std::string> log;
};

TEST_F(ScreenShow, FirstAccessThroughAHideClosesTwice) {
  TutorialUi* screen = gameUi->tutorialUi();
  EXPECT_EQ(Log(), "close");  // created hidden
  EXPECT_FALSE(screen->gameObject().activeSelf());
  EXPECT_EQ(Alpha(screen), 0.0f);
  screen->Show(false);
  EXPECT_EQ(Log(), "close");
  EXPECT_EQ(gameUi->tutorialUi(), screen);  // one instance, cached
  EXPECT_EQ(screen->transform().parent(), gameUi->screensParent.get());
}

TEST_F(ScreenShow, RepeatedShowReopensWithoutChange) {
  TutorialUi* screen = gameUi->tutorialUi();
  Log();
  screen->Show(true);
  screen->Show(true);
  EXPECT_EQ(Log(), "open open");
  EXPECT_TRUE(screen->gameObject().activeSelf());
  EXPECT_EQ(Alpha(screen), 1.0f);
}

TEST_F(ScreenShow, FadeOutStaysActiveUntilItEnds) {
  TutorialUi* screen = gameUi->tutorialUi();
  screen->Show(true);
  Log();
  screen->Show(false, true, 0.2f);
  EXPECT_EQ(Log(), "close");  // the hook runs at once, not at the end of the fade
  world.w.Seconds(0.1f);
  EXPECT_TRUE(screen->gameObject().activeSelf());
  EXPECT_GT(Alpha(screen), 0.0f);
  EXPECT_LT(Alpha(screen), 1.0f);
  world.w.Seconds(0.15f);
  EXPECT_FALSE(screen->gameObject().activeSelf());
  EXPECT_EQ(Alpha(screen), 0.0f);
}

TEST_F(ScreenShow, ShowDuringAFadeOutCompletesItFirstThenFadesInFromZero) {
  TutorialUi* screen = gameUi->tutorialUi();
  screen->Show(true);
  world.w.Frames(1);
  screen->Show(false, true, 0.2f);
  world.w.Frames(2);
  ASSERT_GT(Alpha(screen), 0.0f);
  Log();
  screen->Show(true, true, 0.2f);
  EXPECT_EQ(Log(), "open");
  EXPECT_TRUE(screen->gameObject().activeSelf());
  EXPECT_EQ(Alpha(screen), 0.0f);  // the fade-out ended (alpha 0, off), then the object came back
  world.w.Seconds(0.1f);
  EXPECT_GT(Alpha(screen), 0.0f);
  EXPECT_LT(Alpha(screen), 1.0f);
  world.w.Seconds(0.15f);
  EXPECT_EQ(Alpha(screen), 1.0f);
  EXPECT_TRUE(screen->gameObject().activeSelf());
}

TEST_F(ScreenShow, HandlesAreRaisedAfterTheHooks) {
  TutorialUi* screen = gameUi->tutorialUi();
  Log();
  screen->OnOpenHandle.push_back([this] { log.push_back("openHandle"); });
  screen->OnCloseHandle.push_back([this] { log.push_back("closeHandle"); });
  screen->Show(true, true);
  screen->Show(false);
  EXPECT_EQ(Log(), "open openHandle close closeHandle");
}

TEST_F(ScreenShow, LaterScreensDrawAboveEarlierOnes) {
  HudUi* hud = gameUi->hudUi();
  TutorialUi* tutorial = gameUi->tutorialUi();
  const auto& children = gameUi->screensParent->children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(&children[0]->gameObject(), &hud->gameObject());
  EXPECT_EQ(&children[1]->gameObject(), &tutorial->gameObject());
}

TEST(GameUiLookup, OverridesOfAVariantFallBackToTheMainTemplates) {
  testing_support::SpineWorld world;
  GameUi* gameUi = world.MakeGameUi();
  engine::Templates::Register("HudUi_B", [](engine::Scene& s, engine::Transform* p, std::string&) {
    return s.CreateObject("HudUi", p);
  });
  gameUi->abTestPrefabOverrides = {{"B", {{"HudUi_B"}}}, {"C", {}}, {"C", {{"HudUi_B"}}}};
  // The override's template is named after its object; here its name differs on purpose, so
  // it only matches its own name.
  const engine::Template* main = engine::Templates::Find("HudUi");
  const engine::Template* b = engine::Templates::Find("HudUi_B");
  struct Case {
    const char* name;
    const char* variant;
    const engine::Template* expected;
  };
  for (const Case& c : {Case{"HudUi", "", main}, Case{"HudUi_B", "B", b}, Case{"HudUi", "B", main},
                        Case{"HudUi_B", "C", nullptr},  // only the first "C" mapping is searched
                        Case{"HudUi", "Z", main}, Case{"hudui", "", nullptr}, Case{"", "", nullptr}}) {
    EXPECT_EQ(gameUi->FindUiPrefabByName(c.name, c.variant), c.expected) << c.name << " / " << c.variant;
  }
}

TEST(GameUiLookup, AMissingTemplateGivesNoScreen) {
  testing_support::SpineWorld world;
  GameUi* gameUi = world.MakeGameUi();
  gameUi->mainPrefabs.clear();
  EXPECT_EQ(gameUi->hudUi(), nullptr);
  EXPECT_EQ(gameUi->screensParent->children().size(), 0u);
}

TEST(GameUiInput, PressesOnTheInputAreaReachListenersWhileAllowed) {
  testing_support::SpineWorld world;
  GameUi* gameUi = world.MakeGameUi();
  world.w.Frames(1);
  auto press = [&] {
    engine::Input::QueuePointer({engine::PointerEvent::Type::Down, 0, {640, 360}, false});
    world.w.Frames(1);
    engine::Input::QueuePointer({engine::PointerEvent::Type::Up, 0, {640, 360}, false});
    world.w.Frames(1);
  };
  press();  // no listeners: nothing happens
  int downs = 0, ups = 0;
  gameUi->OnInputDown.push_back([&] { ++downs; });
  gameUi->OnInputUp.push_back([&] { ++ups; });
  press();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  gameUi->AllowInput = false;
  press();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

TEST(GameUiInput, WorldToCanvasIsMeasuredFromTheCanvasCentre) {
  testing_support::SpineWorld world;
  GameUi* gameUi = world.MakeGameUi();
  engine::SceneObject* camObj = world.w.Create("Camera");
  camObj->transform().SetPosition({0, 0, -10});
  gameUi->cam = camObj->AddComponent<engine::Camera>();
  world.w.Frames(1);
  const engine::Vector2 centre = gameUi->WorldToCanvas({0, 0, 0});
  EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
  const engine::Vector2 upRight = gameUi->WorldToCanvas({1, 1, 0});
  EXPECT_GT(upRight.x, 0.0f);
  EXPECT_GT(upRight.y, 0.0f);
}

// Esc goes to the top shown screen that answers it: settings close (as their close button
// would), a screen without an answer (the coin pill) lets it through, and below a menu screen
// the HUD's back button gets it only once the menu screen is gone.
TEST_F(ScreenShow, EscClosesTheTopMenuScreenThenPressesTheHudsBackButton) {
  HudUi* hud = gameUi->hudUi();
  SettingsUi* settings = gameUi->settingsUi();
  CurrencyContainerUi* coins = gameUi->coinContainerUi();  // created last: on top, passive
  ASSERT_TRUE(hud && settings && coins && hud->backButton);
  int backPresses = 0;
  hud->backButton->onClick.push_back([&] { ++backPresses; });
  hud->Show(true);
  settings->Show(true);
  coins->Show(true);
  auto esc = [&] {
    engine::Input::QueueKey({SDLK_ESCAPE, true});
    world.w.Frames(1);
    engine::Input::QueueKey({SDLK_ESCAPE, false});
    world.w.Frames(1);
  };

  esc();
  world.w.Seconds(0.5f);  // the close fades out
  EXPECT_FALSE(settings->gameObject().activeSelf());
  EXPECT_TRUE(coins->gameObject().activeSelf());
  EXPECT_EQ(backPresses, 0);

  esc();
  EXPECT_EQ(backPresses, 1);
  EXPECT_TRUE(hud->gameObject().activeSelf()) << "no game controller here to leave the level";

  hud->Show(false);
  esc();  // nothing answers: nothing happens
  EXPECT_EQ(backPresses, 1);
  EXPECT_TRUE(coins->gameObject().activeSelf());
}

}  // namespace
}  // namespace game
