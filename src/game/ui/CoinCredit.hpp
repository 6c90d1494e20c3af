#pragma once
// Crediting the coins of a finished level, shared by both result screens: the label shows the
// gain, the balance is raised and saved, and the coin counter plays its fly-in from the label.
namespace engine {
class Label;
}

namespace game {

class CurrencyContainerUi;
class PlayerData;

/// Empties `totalCoins` and raises the counter over the screens; with coins > 0 plays the coins
/// cue, writes "+<coin icon> N" into the label, adds the coins to the profile (which saves) and
/// starts the counter's animation from the label's position. Nothing else happens for zero or
/// fewer coins.
void CreditCollectedCoins(int coins, PlayerData& playerData, engine::Label* totalCoins, CurrencyContainerUi* counter);

}  // namespace game
