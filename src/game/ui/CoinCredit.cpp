/*
 * Pays out a level's coins in a fixed order: sound and label first, then the profile, then the
 * counter's animation, which needs the balance from both sides of the change.
 */
#include "game/ui/CoinCredit.hpp"

#include <string>

#include "engine/core/Transform.hpp"
#include "engine/ui/Label.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/profile/CurrencyType.hpp"
#include "game/profile/PlayerData.hpp"
#include "game/ui/CurrencyContainerUi.hpp"

namespace game {

void CreditCollectedCoins(int coins, PlayerData& playerData, engine::Label* totalCoins, CurrencyContainerUi* counter) {
  if (totalCoins) totalCoins->text.clear();
  // The icons fly inside the counter, which must draw over the result screen to be seen.
  if (counter) counter->transform().SetAsLastSibling();
  if (coins <= 0) return;
  AudioManager::PlayCoins();
  if (totalCoins)
    totalCoins->text = "+" + std::string(CurrencyType::GetCurrencyTMPIcon(CurrencyType::Coins)) + " " + std::to_string(coins);
  // Read on both sides of the change, so the animation runs between the profile's own figures: 120
  // coins and a gain of 30 give from 120, to 150.
  const int from = playerData.GetCurrencyAmount(CurrencyType::Coins);
  playerData.ChangeCurrencyBalance_Command(CurrencyType::Coins, coins);
  const int to = playerData.GetCurrencyAmount(CurrencyType::Coins);
  if (counter) {
    const engine::Vector3 at = totalCoins ? totalCoins->transform().position() : counter->transform().position();
    // showLess is false here, so each coin gets its own icon.
    counter->AnimateAmount(at, from, to, false, 0.2f, 0.25f, 0.3f);
  }
}

}  // namespace game
