/*
 * Checks the settings encoder against nlohmann's output and the decoder against damaged input. The
 * expected text is built separately and compared byte for byte, with only the checksum member and
 * the line end handled apart. Decoding is tested by round trips and by flipping each bit of an
 * encoded text in turn.
 */
#include "engine/core/SettingsFile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {
namespace {

// The text the game wrote before it had its own writer: nlohmann's dump of the same document.
std::string DumpedByNlohmann(const SettingsValues& values) {
  using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                    std::uint64_t, float>;
  // JSON has no literal for NaN or infinity and nlohmann would dump them as null, so they become
  // strings.
  auto asJson = [](float f) -> Json {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
  };
  Json doc = Json::object();
  // ordered_map keeps the order of insertion, so the order of these statements is the order of the
  // members in the text.
  doc["format"] = kSettingsFormat;
  // ordered_map stores its members in a vector, so adding the next one may move this one. Each
  // reference is therefore used up before another member is added to doc.
  Json& ints = doc["ints"] = Json::object();
  for (const auto& [key, v] : values.ints) ints[key] = v;
  Json& floats = doc["floats"] = Json::object();
  // The Json type holds floats as float, not double, so 0.1f is dumped as 0.1 without the extra
  // digits of its double value.
  for (const auto& [key, v] : values.floats) floats[key] = asJson(v);
  Json& strings = doc["strings"] = Json::object();
  for (const auto& [key, v] : values.strings) strings[key] = v;
  std::string text = doc.dump();
  text.pop_back();
  return text;  // without the checksum member and the closing brace
}

TEST(SettingsFile, TheTextIsTheOneEarlierVersionsWrote) {
  const float inf = std::numeric_limits<float>::infinity();
  // The floats include negative zero, the largest finite value and a subnormal. The control string
  // is given its length, 11, because it contains a zero byte at which a plain literal would end.
  const SettingsValues cases[] = {
      {},
      {.ints = {{"GDPR", 1}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"zero", 0}}, .floats = {}, .strings = {}},
      {.ints = {},
       .floats = {{"a", 0.75f}, {"b", 1e-3f}, {"c", -0.0f}, {"d", 3.4028235e38f}, {"e", 1.17549435e-38f},
                  {"f", 1.4e-45f}, {"g", 123456789.0f}, {"h", 0.1f}, {"i", 1e21f}, {"j", 100.0f},
                  {"nan", NAN}, {"inf", inf}, {"-inf", -inf}},
       .strings = {}},
      {.ints = {{"k\"ey\\", 3}},
       .floats = {},
       .strings = {{"ctl", std::string("a\b\t\n\f\r\x01\x1f\x7f\0z", 11)},
                   {"utf8", "Gr\xc3\xbc\xc3\x9f \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8f\xb9"},
                   {"json", R"({"coins":42,"name":"Ana"})"}}},
  };
  for (const SettingsValues& values : cases) {
    const std::string text = EncodeSettings(values);
    const std::string body = DumpedByNlohmann(values);
    ASSERT_GT(text.size(), body.size());
    EXPECT_EQ(text.substr(0, body.size()), body);
    char tail[32];
    // The member's opening, from the comma to the quote before the digits, is 10 characters long,
    // and 8 digits follow. They are copied from the text itself, so this fixes the layout of the
    // tail and not the checksum's value.
    std::snprintf(tail, sizeof tail, ",\"crc32\":\"%s\"}\n", text.substr(body.size() + 10, 8).c_str());
    EXPECT_EQ(text.substr(body.size()), tail);
    const DecodedSettings back = DecodeSettings(text, 32);
    ASSERT_EQ(back.status, DecodedSettings::Status::Ok) << text;
    // The floats are not compared here: one case holds a NaN, which is unequal even to itself.
    EXPECT_EQ(back.values.strings, values.strings);
    EXPECT_EQ(back.values.ints, values.ints);
  }
}

TEST(SettingsFile, TextThatIsNotUtf8IsRefusedAndTheBufferKept) {
  std::string out = "kept";
  std::string problem;
  // The byte ff cannot occur in UTF-8, and the c3 used below opens a two-byte character that never
  // gets its second byte.
  EXPECT_FALSE(EncodeSettings({.ints = {}, .floats = {}, .strings = {{"name", "\xff"}}}, out, &problem));
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(problem, "the text of \"name\" is not valid UTF-8");
  EXPECT_FALSE(EncodeSettings({.ints = {{"\xc3", 1}}, .floats = {}, .strings = {}}, out, &problem));
  EXPECT_EQ(problem, "the key of \"\xc3\" is not valid UTF-8");
  // This overload returns the text and has no flag for failure, so it throws.
  EXPECT_THROW(EncodeSettings(SettingsValues{.ints = {}, .floats = {}, .strings = {{"n", "\xff"}}}), std::invalid_argument);
}

// Without the checksum most flips inside a number or a key would load as another value.
TEST(SettingsFile, EverySingleBitFlipIsCaughtOrHarmless) {
  const SettingsValues values{
      .ints = {{"GDPR", 1}, {"NB.HasSeenUnlock", 12345}},
      .floats = {{"SFXVolume", 0.75f}, {"MusicVolume", 1e-3f}},
      .strings = {{"PlayerData_0.PlayerData", R"({"coins":42,"name":"Ana"})"}, {"OwnedItem_7", "1"}},
  };
  const std::string text = EncodeSettings(values);
  // The untouched text has to load first; otherwise a decoder that refused everything would pass
  // the loop below.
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
  // More than nine tenths of the flips must be caught: for a text of 200 bytes, over 1440 of 1600.
  // This keeps the harmless outcome above a rare exception.
  EXPECT_GT(caught, static_cast<int>(text.size()) * 8 * 9 / 10);
}

}  // namespace
}  // namespace engine
