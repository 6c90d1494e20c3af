/*
 * Checks that the haptics switch, off at first, decides whether an impact gets through, both on a
 * service used directly and on the bound one.
 */
#include "platform/Haptics.hpp"

#include <gtest/gtest.h>

#include "platform/RecordingHaptics.hpp"

namespace platform {
namespace {

TEST(Haptics, SwitchStartsOffAndSilencesEveryImpact) {
  RecordingHaptics haptics;
  EXPECT_FALSE(haptics.IsActive());
  for (HapticType t : {HapticType::Soft, HapticType::Light, HapticType::Medium, HapticType::Heavy}) haptics.Impact(t);
  EXPECT_TRUE(haptics.impacts.empty());

  haptics.SetActive(true);
  haptics.Impact(HapticType::Soft);
  haptics.Impact(HapticType::Heavy);
  haptics.SetActive(false);
  haptics.Impact(HapticType::Medium);
  haptics.SetActive(true);
  haptics.Impact(HapticType::Light);
  // The Medium impact made while the switch was off is dropped and not held back: it does not turn
  // up once the switch is on again.
  EXPECT_EQ(haptics.impacts, (std::vector{HapticType::Soft, HapticType::Heavy, HapticType::Light}));
}

TEST(Haptics, CurrentServiceCarriesTheSwitch) {
  RecordingHaptics recorder;
  Haptics::Bind(&recorder);
  Haptics::Current().SetActive(true);
  Haptics::Current().Impact(HapticType::Medium);
  Haptics::Bind(nullptr);
  EXPECT_TRUE(recorder.IsActive());
  EXPECT_EQ(recorder.impacts, std::vector{HapticType::Medium});

  // The desktop form has nothing to shake but still answers the settings screen.
  Haptics& desktop = Haptics::Current();
  desktop.SetActive(true);
  desktop.Impact(HapticType::Heavy);
  EXPECT_TRUE(desktop.IsActive());
  // Current may hand this same object to other code, so it is left switched off.
  desktop.SetActive(false);
}

}  // namespace
}  // namespace platform
