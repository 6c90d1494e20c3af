#include "engine/core/SettingsFile.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Without the checksum most flips inside a number or a key would load as another value.
TEST(SettingsFile, EverySingleBitFlipIsCaughtOrHarmless) {
  const SettingsValues values{
      .ints = {{"GDPR", 1}, {"NB.HasSeenUnlock", 12345}},
      .floats = {{"SFXVolume", 0.75f}, {"MusicVolume", 1e-3f}},
      .strings = {{"PlayerData_0.PlayerData", R"({"coins":42,"name":"Ana"})"}, {"OwnedItem_7", "1"}},
  };
  const std::string text = EncodeSettings(values);
  ASSERT_EQ(DecodeSettings(text, 32).values, values);
  int caught = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = text;
      flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
      const DecodedSettings d = DecodeSettings(flipped, 32);
      ASSERT_NE(d.status, DecodedSettings::Status::Newer) << "byte " << at << " bit " << bit;
      if (d.status == DecodedSettings::Status::Damaged) {
        ++caught;
        continue;
      }
      // Only a flip that hides the checksum member itself leaves a loadable file, and then the
      // values are the original ones.
      ASSERT_EQ(d.values, values) << "byte " << at << " bit " << bit << ": " << flipped;
    }
  }
  EXPECT_GT(caught, static_cast<int>(text.size()) * 8 * 9 / 10);
}

}  // namespace
}  // namespace engine
