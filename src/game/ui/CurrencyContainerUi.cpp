#include "game/ui/CurrencyContainerUi.hpp"

#include <string>

#include "engine/ui/Label.hpp"
#include "game/flow/GameManager.hpp"
#include "game/profile/CurrencyType.hpp"

namespace game {

void CurrencyContainerUi::AutoUpdate(bool) {
  GameManager* gm = GameManager::Instance;
  if (!amountText || !gm) return;
  amountText->text = std::string(CurrencyType::GetCurrencyTMPIcon(CurrencyType::Coins)) + " " +
                     std::to_string(gm->playerData.GetCurrencyAmount(CurrencyType::Coins));
}

void CurrencyContainerUi::AnimateAmount(const engine::Vector3&, int, int, bool, float, float, float) { AutoUpdate(false); }

void CurrencyContainerUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("amountText", amountText);
}

}  // namespace game
