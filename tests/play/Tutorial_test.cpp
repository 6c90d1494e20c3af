// The tutorial level through the real scene: its panels and steps, the control choice pressed
// through the pointer path, and the analytics of each step.
#include <algorithm>
#include <string>
#include <vector>

#include "app/lib/Autoplay.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/bots/Bot.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/flow/Tutorial.hpp"
#include "game/input/PlayerInput_Drag.hpp"
#include "game/input/PlayerInput_Tap.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "play/support/LevelSession.hpp"

namespace {

using platform::AnalyticsEvent;
using platform::AnalyticsEventKind;

// Enter fills `level` and `tutorial`, and the other helpers use them unchecked, so a test that
// calls Enter asserts its result before anything else. TutorialEvents reads just the recorded
// analytics and works without Enter.
class TutorialLevel : public testing_support::LevelSession {
 protected:
  // Null when the level did not come up or its scene holds no Tutorial. EnterLevel's default
  // progress of 1 applies.
  game::Tutorial* Enter() {
    level = EnterLevel("Tutorial");
    if (!level) return nullptr;
    tutorial = world.engine().FindObjectOfType<game::Tutorial>();
    return tutorial;
  }
  // Sends the damage through the avatar's first EventDispatcher and runs no frame, so the caller
  // must run one before looking at the tutorial's reaction. The ASSERT leaves only this helper;
  // the test itself goes on after a failure.
  void Kill(int enemy) {
    game::Avatar& a = *level->enemies.at(static_cast<size_t>(enemy))->avatar;
    a.gameObject().GetComponentsInChildren<game::EventDispatcher>().front()->OnDamaged(1000, nullptr);
    ASSERT_TRUE(a.Dead());
  }
  /// A click as a person makes it: press and release on the button's centre.
  void Press(engine::Button& b) {
    // The rectangle is in the button's own space: x = -50 and width = 100 give a centre of 0,
    // which TransformPoint then carries to where the button stands.
    const engine::RectF r = b.GetComponent<engine::RectTransform>()->lastRect();
    const engine::Vector3 c = b.transform().TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
    engine::Input::QueuePointer({engine::PointerEvent::Type::Down, 0, {c.x, c.y}, true});
    // Down and Up each get their own frame, so one press costs two frames.
    world.Frames(1);
    engine::Input::QueuePointer({engine::PointerEvent::Type::Up, 0, {c.x, c.y}, true});
    world.Frames(1);
  }
  // Keeps the order of recording and drops other kinds, so tests can compare the whole sequence
  // exactly.
  std::vector<AnalyticsEvent> TutorialEvents() const {
    std::vector<AnalyticsEvent> out;
    for (const AnalyticsEvent& e : analytics.events)
      if (e.kind == AnalyticsEventKind::TutorialStepStarted || e.kind == AnalyticsEventKind::TutorialStepCompleted)
        out.push_back(e);
    return out;
  }
  // The placeholder keeps a missing label from passing as the empty text expected at the end.
  std::string Text() const { return tutorial->tutorialText ? tutorial->tutorialText->text : "(no label)"; }
  // Asks for the panel's own flag, whatever its parents' state; the buttons are checked with
  // activeInHierarchy because they can be hidden through a parent.
  bool Open(const game::TutorialContainerUi& panel) const { return panel.gameObject->activeSelf(); }

  game::LevelManager* level = nullptr;
  game::Tutorial* tutorial = nullptr;
};

const AnalyticsEvent kStarted1(AnalyticsEventKind::TutorialStepStarted, 0, "kill_1");
const AnalyticsEvent kStarted2(AnalyticsEventKind::TutorialStepStarted, 0, "kill_2");
// Carries no step name, so one constant matches both completions and only the position in the
// sequence tells them apart.
const AnalyticsEvent kCompleted(AnalyticsEventKind::TutorialStepCompleted);

TEST_F(TutorialLevel, ThePanelsLeadThroughTwoKillsToTheDoor) {
  ASSERT_NE(Enter(), nullptr);
  ASSERT_EQ(level->EnemiesCount(), 2);
  EXPECT_TRUE(Open(tutorial->controlsContainerUi));
  EXPECT_FALSE(Open(tutorial->teleportContainerUi));
  EXPECT_EQ(Text(), "Aim and kill your first enemy.");
  EXPECT_EQ(TutorialEvents(), std::vector<AnalyticsEvent>{kStarted1});

  Kill(0);
  world.Frames(1);
  EXPECT_EQ(TutorialEvents(), (std::vector<AnalyticsEvent>{kStarted1, kCompleted}));
  // Brackets the pause: 1 + 54 frames since the kill is still under 60, and the 12 frames after
  // that reach 67, just over 1.1 seconds.
  world.Seconds(0.9f);
  EXPECT_FALSE(Open(tutorial->teleportContainerUi)) << "a second's pause after the first kill";
  world.Seconds(0.2f);
  EXPECT_TRUE(Open(tutorial->teleportContainerUi));
  EXPECT_TRUE(Open(tutorial->controlsContainerUi)) << "the first panel stays";
  EXPECT_EQ(Text(), "Aim while the arrow is flying to TELEPORT to it.");
  EXPECT_EQ(TutorialEvents(), (std::vector<AnalyticsEvent>{kStarted1, kCompleted, kStarted2}));

  // The second panel's delayed button closes it.
  engine::Button* ok = tutorial->teleportContainerUi.button->GetComponent<engine::Button>();
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->gameObject().activeInHierarchy());
  ASSERT_TRUE(RunUntil([&] { return ok->gameObject().activeInHierarchy(); }, 3.0f));
  // Gives the newly shown button one more frame before Press reads its rectangle.
  world.Frames(1);
  Press(*ok);
  EXPECT_FALSE(Open(tutorial->teleportContainerUi));

  Kill(1);
  // Unlike the first kill, this one has no pause to wait out: one frame completes the step, clears
  // the text and closes the panel.
  world.Frames(1);
  EXPECT_EQ(TutorialEvents(), (std::vector<AnalyticsEvent>{kStarted1, kCompleted, kStarted2, kCompleted}));
  EXPECT_EQ(Text(), "");
  EXPECT_TRUE(tutorial->finished());
  EXPECT_FALSE(Open(tutorial->controlsContainerUi)) << "nothing of the tutorial covers the level's end";

  game::LevelCompleteUi* result = gm->gameUi->levelCompleteUi();
  ASSERT_TRUE(RunUntil([&] { return result->gameObject().activeSelf(); }, 20.0f)) << "the door takes the player";
  EXPECT_EQ(gm->playerData.LevelProgress, 2) << "entered with progress 1";
}

TEST_F(TutorialLevel, TwoKillsInOneFrameStartAndCompleteTheSecondStepInOneFrame) {
  ASSERT_NE(Enter(), nullptr);
  // Both enemies die before the tutorial sees a frame, so the second is already dead when its step
  // begins.
  Kill(0);
  Kill(1);
  world.Frames(1);
  EXPECT_EQ(TutorialEvents(), (std::vector<AnalyticsEvent>{kStarted1, kCompleted}));
  // RunUntil tests the condition after each single frame, so it stops at the first frame that adds
  // a third event. Finding four events there proves that both came in that frame.
  ASSERT_TRUE(RunUntil([&] { return TutorialEvents().size() > 2; }, 2.0f));
  EXPECT_EQ(TutorialEvents(), (std::vector<AnalyticsEvent>{kStarted1, kCompleted, kStarted2, kCompleted}))
      << "kill_2 started and completed in the same frame";
  EXPECT_TRUE(tutorial->finished());
}

TEST_F(TutorialLevel, PressingTapTwiceReplacesTheInputModeAndSavesEachTime) {
  ASSERT_NE(Enter(), nullptr);
  engine::Button* tap = tutorial->tapButton.get();
  ASSERT_NE(tap, nullptr);
  EXPECT_FALSE(tap->gameObject().activeInHierarchy()) << "the choice shows after its delay";
  ASSERT_TRUE(RunUntil([&] { return tap->gameObject().activeInHierarchy(); }, 2.0f));
  world.Frames(1);
  ASSERT_NE(dynamic_cast<game::PlayerInput_Drag*>(level->playerInput()), nullptr) << "a new profile drags";

  // Later checks count from here, so saves made while booting do not matter.
  const int savesBefore = settings.saves;
  Press(*tap);
  // A Ref turns false once its object is destroyed, which the check after the second press relies
  // on; a raw pointer would dangle.
  engine::Ref<game::PlayerInput> first = level->playerInput();
  ASSERT_NE(dynamic_cast<game::PlayerInput_Tap*>(first.get()), nullptr);
  EXPECT_NE(first.get(), level->tapPlayerInput.get()) << "a fresh mode, not the scene's one";
  EXPECT_EQ(settings.saves, savesBefore + 1);

  // Choosing the scheme already in use still builds a new mode and saves again.
  Press(*tap);
  engine::Ref<game::PlayerInput> second = level->playerInput();
  ASSERT_NE(dynamic_cast<game::PlayerInput_Tap*>(second.get()), nullptr);
  EXPECT_FALSE(first) << "the first tap mode is gone";
  EXPECT_EQ(settings.saves, savesBefore + 2);
  EXPECT_EQ(gm->playerData.ControlType, "Tap");
  // Reads the store itself, since the profile in memory could be right without having been
  // written.
  const std::string stored = settings.GetString(game::PlayerData::StoreKeyForSlot(0));
  EXPECT_NE(stored.find("\"ControlType\":\"Tap\""), std::string::npos) << stored;
  EXPECT_EQ(level->EnemiesKilledCount(), 0) << "the presses went to the buttons, not to the bow";

  EXPECT_EQ(tap->targetGraphic->color, tutorial->chosenColor) << "the scheme in use stands out";
  EXPECT_EQ(tutorial->joystickButton->targetGraphic->color, tutorial->otherColor);

  Press(*tutorial->joystickButton);
  EXPECT_NE(dynamic_cast<game::PlayerInput_Drag*>(level->playerInput()), nullptr);
  EXPECT_EQ(gm->playerData.ControlType, "Joystick");
  EXPECT_EQ(tutorial->joystickButton->targetGraphic->color, tutorial->chosenColor);
}

// A new player's first tutorial comes before the built-in player has seen the menus: it leaves
// it, visits the menus (choosing the scheme in the settings), and plays the tutorial from the
// play button, confirming its scheme on the control panel.
class TutorialAutoplay : public TutorialLevel, public ::testing::WithParamInterface<const char*> {};

TEST_P(TutorialAutoplay, TheBuiltInPlayerFollowsThePanelsFromAFreshStart) {
  const std::string scheme = GetParam();
  // Skips EnterLevel, so no notice or progress is seeded and `gm`, `level` and `tutorial` stay
  // null; the game's instances are looked up instead.
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Splash"));
  app::Autoplay player({.levels = 1, .controls = scheme});
  engine::Ref<game::LevelManager> seenLevel;
  engine::Ref<game::PlayerInput> firstInput;
  bool choseControls = false;
  // At most 10800 frames, or three minutes of game time; an error ends the loop early and is
  // reported below.
  for (int frame = 0; frame < 60 * 180 && !player.finished() && player.error().empty(); ++frame) {
    player.BeforeFrame();
    world.Frames(1);
    game::LevelManager* lm = game::LevelManager::Instance;
    auto* t = world.engine().FindObjectOfType<game::Tutorial>();
    // Ignores the tutorial met before the menus are done, so only the one started from the play
    // button can count as a choice.
    if (!lm || !t || t->finished() || !player.menus().done()) continue;
    // Remembers the input mode each new level starts with. A press replaces the mode object even
    // for the same scheme, so a different object shows that a choice was made.
    if (seenLevel.get() != lm) seenLevel = lm, firstInput = lm->playerInput();
    if (lm->playerInput() != firstInput.get()) choseControls = true;
  }
  ASSERT_EQ(player.error(), "");
  ASSERT_EQ(player.completed(), 1);
  EXPECT_EQ(player.results().front().scene, "Tutorial");
  EXPECT_TRUE(choseControls) << "the control panel's button was pressed";
  game::GameManager* manager = game::GameManager::Instance;
  ASSERT_NE(manager, nullptr);
  // Nothing seeded progress here, so one finished level gives 1, where the seeded test above
  // reaches 2.
  EXPECT_EQ(manager->playerData.LevelProgress, 1);
  EXPECT_EQ(manager->playerData.ControlType, scheme);
  const std::vector<AnalyticsEvent> steps = TutorialEvents();
  // The tutorial left early may have recorded steps too, so only the last four are compared; the
  // size check keeps `end() - 4` inside the vector.
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(std::vector<AnalyticsEvent>(steps.end() - 4, steps.end()),
            (std::vector<AnalyticsEvent>{kStarted1, kCompleted, kStarted2, kCompleted}));
}

INSTANTIATE_TEST_SUITE_P(Schemes, TutorialAutoplay, ::testing::Values("Joystick", "Tap"));

}  // namespace
