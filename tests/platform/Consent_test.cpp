/*
 * Checks that the desktop consent service takes its region from a stored setting and passes a
 * request for the privacy screen to a callback.
 */
#include "platform/DesktopConsent.hpp"

#include <gtest/gtest.h>

#include "engine/core/Settings.hpp"

namespace platform {
namespace {

TEST(Consent, DesktopRegionComesFromTheSetting) {
  engine::MemorySettings settings;
  engine::Settings::Bind(&settings);
  DesktopConsent consent;
  EXPECT_FALSE(consent.IsConsentRegion()) << "absent key: not a consent region";
  // Only 1 means a consent region; 2 and -1 show that the test is not for any non-zero value.
  for (auto [value, region] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
    settings.SetInt(DesktopConsent::kRegionKey, value);
    EXPECT_EQ(consent.IsConsentRegion(), region) << value;
  }
  settings.SetString(DesktopConsent::kRegionKey, "1");
  EXPECT_FALSE(consent.IsConsentRegion()) << "only the integer 1 counts";
  engine::Settings::Bind(nullptr);
}

TEST(Consent, ShowingPrivacySettingsTellsTheGame) {
  DesktopConsent consent;
  consent.ShowPrivacySettings();  // nobody listening yet
  int shown = 0;
  consent.onShowPrivacySettings = [&] { ++shown; };
  Consent::Bind(&consent);
  Consent::Current().ShowPrivacySettings();
  Consent::Bind(nullptr);
  EXPECT_EQ(shown, 1);
  // The request made before a callback was set is counted too, so two requests stand against one
  // call.
  EXPECT_EQ(consent.privacySettingsRequests(), 2);
}

}  // namespace
}  // namespace platform
