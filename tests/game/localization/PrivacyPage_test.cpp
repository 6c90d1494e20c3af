// The privacy button opens the page in the language the notice is shown in.
#include <gtest/gtest.h>

#include "game/flow/BrellowSplashScreen.hpp"
#include "game/localization/LanguageSetting.hpp"
#include "game/support/SpineWorld.hpp"
#include "platform/FixedSystemLanguage.hpp"
#include "platform/RecordingWebBrowser.hpp"

namespace game {
namespace {

TEST(PrivacyPage, OpensInTheShownLanguageAndInEnglishOtherwise) {
  testing_support::SpineWorld world;
  platform::FixedSystemLanguage system;
  platform::RecordingWebBrowser browser;
  platform::SystemLanguage::Bind(&system);
  platform::WebBrowser::Bind(&browser);
  auto* splash = world.w.Create("Splash")->AddComponent<Brellow::BrellowSplashScreen>();
  struct Case {
    const char* system;
    const char* choice;
    const char* page;
  };
  // A stored choice beats the system language: "ru" with "it" opens the Italian page, and "es"
  // with "en" the English one. Russian has no page of its own, so on its own it falls back to the
  // plain file name.
  const Case cases[] = {
      {"fr", "", "/privacy.fr.html"}, {"de", "", "/privacy.de.html"}, {"pt", "", "/privacy.pt.html"},
      {"en", "", "/privacy.html"},    {"ru", "", "/privacy.html"},    {"ru", "it", "/privacy.it.html"},
      {"es", "en", "/privacy.html"},
  };
  for (const Case& c : cases) {
    system.code = c.system;
    ASSERT_TRUE(LanguageSetting::SetChoice(c.choice));
    // Cleared on each pass so that the count of one below belongs to this click alone.
    browser.opened.clear();
    splash->_OnPrivacyPolicyClicked();
    ASSERT_EQ(browser.opened.size(), 1u);
    const std::string& url = browser.opened[0];
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_EQ(url.substr(url.size() - std::string(c.page).size()), c.page) << c.system << "/" << c.choice;
  }
  // The bound objects are locals, so the globals must let go of them before the function returns.
  platform::WebBrowser::Bind(nullptr);
  platform::SystemLanguage::Bind(nullptr);
}

}  // namespace
}  // namespace game
