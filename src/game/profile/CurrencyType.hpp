#pragma once
#include <array>
#include <string_view>

namespace game {

/// Currency names as stored in the profile, and their inline sprite tags for rich-text labels.
struct CurrencyType {
  static constexpr std::string_view Coins = "Coins";
  static constexpr std::string_view Gems = "Gems";
  static constexpr std::string_view Trophies = "Trophies";
  /// Every currency a loaded profile holds, in the order a new profile adds them.
  static constexpr std::array<std::string_view, 3> Currencies{Coins, Gems, Trophies};

  /// "<sprite=0>", "<sprite=1>" or "<sprite=2>"; any unknown name shows the coin sprite.
  static constexpr std::string_view GetCurrencyTMPIcon(std::string_view type) {
    if (type == Gems) return "<sprite=1>";
    if (type == Trophies) return "<sprite=2>";
    return "<sprite=0>";
  }
};

}  // namespace game
