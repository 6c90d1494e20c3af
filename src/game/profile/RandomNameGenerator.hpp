#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace game {

/// Names for new profiles ("adjective noun") and the cleaning of names the player enters.
class RandomNameGenerator {
 public:
  /// A uniform integer in [minInclusive, maxExclusive).
  using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

  // "hot", "green" and "white" appear twice on purpose: they are drawn twice as often.
  static const std::array<std::string_view, 203> adjectives;
  static const std::array<std::string_view, 225> nouns;
  /// Characters removed from entered names: backslash, NUL, line feed, apostrophe, double quote.
  static constexpr std::array<char, 5> illegalCharacters{'\\', '\0', '\n', '\'', '"'};
  /// Longest kept name, in UTF-16 units.
  static constexpr int maxNameSize = 30;

  /// An adjective and a noun drawn independently, joined by one space. Without `random` the
  /// run's shared engine::Random is used.
  static std::string GenerateRandomName(const RandomRange& random = {});
  /// `nameToValidate` (UTF-8) without illegal characters, cut to its first maxNameSize UTF-16
  /// units. A character that needs two units is never split: it is dropped whole when it would
  /// straddle the limit.
  static std::string ValidateNameString(std::string_view nameToValidate);

  /// Fallback source: engine::Random, so a seeded run names its new profile the same way.
  static int DefaultRandomRange(int minInclusive, int maxExclusive);
};

}  // namespace game
