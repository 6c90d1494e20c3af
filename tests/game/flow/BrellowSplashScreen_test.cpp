// The splash: the privacy panel grows in on a first launch only, accepting stores "GDPR" and
// moves on to "Main", and the policy button opens the shipped page.
#include "game/flow/BrellowSplashScreen.hpp"

#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "game/flow/SplashPresentation.hpp"
#include "game/support/SpineWorld.hpp"
#include "platform/RecordingWebBrowser.hpp"
#include "platform/WebBrowser.hpp"

namespace Brellow {
namespace {

// Build is separate from SetUp so that a test can store settings before the splash starts.
class Splash : public ::testing::Test {
 protected:
  void SetUp() override {
    // A one-object scene is enough for the switch to "Main" to succeed and be seen by name.
    world.w.engine().scenes().Register("Main", [](engine::Scene& s) { s.CreateObject("Main"); });
    // The binding is global and points at a fixture member, so TearDown must unbind it before that
    // member is destroyed.
    platform::WebBrowser::Bind(&browser);
  }
  void TearDown() override { platform::WebBrowser::Bind(nullptr); }
  void Build() {
    engine::SceneObject* root = world.w.Create("Splash");
    // The root stays inactive while the components are added and wired, so they do not start with
    // null references. Activating it is the last step.
    root->SetActive(false);
    panel = world.w.Create("Privacy", &root->transform());
    accept = world.w.Create("Accept", &panel->transform())->AddComponent<engine::Button>();
    splash = root->AddComponent<BrellowSplashScreen>();
    splash->gdprContainer = panel;
    splash->acceptButton = accept;
    presentation = root->AddComponent<SplashPresentation>();
    presentation->splash = splash;
    root->SetActive(true);
  }

  testing_support::SpineWorld world;
  platform::RecordingWebBrowser browser;
  engine::Ref<engine::SceneObject> panel;  // gone once the splash scene is replaced
  engine::Button* accept = nullptr;
  BrellowSplashScreen* splash = nullptr;
  SplashPresentation* presentation = nullptr;
};

TEST_F(Splash, AFirstLaunchWaitsForAcceptanceBehindAGrowingPanel) {
  Build();
  world.w.Frames(1);
  EXPECT_FALSE(panel->activeSelf());
  // Just after the presentation ends the panel is active but still growing, hence a scale below 1;
  // 0.6 s later it has reached full size.
  world.w.Seconds(presentation->TotalTime() + 0.05f);
  ASSERT_TRUE(panel->activeSelf());
  const float mid = panel->transform().localScale().x;
  EXPECT_LT(mid, 1.0f);
  world.w.Seconds(0.6f);
  EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(world.ActiveSceneName(), "Untitled");  // still waiting

  // The acceptance is stored within the click itself, while the scene change needs another frame.
  accept->Click();
  EXPECT_EQ(world.settings.GetInt("GDPR"), 1);
  world.w.Frames(1);
  EXPECT_EQ(world.ActiveSceneName(), "Main");
}

TEST_F(Splash, AnAcceptedNoticeGoesStraightOnWhenThePresentationEnds) {
  // Stored before Build, so the splash already finds the acceptance when it starts.
  world.settings.SetInt("GDPR", 1);
  Build();
  world.w.Seconds(presentation->TotalTime() - 0.1f);
  EXPECT_EQ(world.ActiveSceneName(), "Untitled");
  world.w.Seconds(0.2f);
  EXPECT_EQ(world.ActiveSceneName(), "Main");
  // The panel went with the old scene, so the reference is tested before it is used.
  EXPECT_FALSE(panel && panel->activeSelf());
}

TEST_F(Splash, ThePolicyButtonOpensTheShippedPageAsAFileAddress) {
  Build();
  splash->_OnPrivacyPolicyClicked();
  ASSERT_EQ(browser.opened.size(), 1u);
  // Searching backwards from position 0 can match at the very start only, which makes this a
  // prefix test.
  EXPECT_EQ(browser.opened[0].rfind("file:///", 0), 0u) << browser.opened[0];
  EXPECT_NE(browser.opened[0].find("/privacy.html"), std::string::npos);
  // A space becomes %20 and a literal percent sign %25, while the slashes stay as separators.
  EXPECT_EQ(FileUrl("/a b/c%d.html"), "file:///a%20b/c%25d.html");
}

TEST_F(Splash, ThePolicyButtonAlsoShowsWhereThePageIs) {
  Build();
  auto* text = world.w.Create("PolicyPath", &panel->transform())->AddComponent<engine::Label>();
  splash->privacyPathText = text;
  EXPECT_EQ(text->text, "");
  splash->_OnPrivacyPolicyClicked();
  // The slash after the colon shows that the path is absolute.
  EXPECT_EQ(text->text.rfind("Privacy policy: /", 0), 0u) << text->text;
  EXPECT_NE(text->text.find("privacy.html"), std::string::npos) << text->text;
  EXPECT_EQ(text->text.find("file:"), std::string::npos) << "a path the player can open by hand";
}

}  // namespace
}  // namespace Brellow
