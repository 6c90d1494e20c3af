/*
 * Builds the label text of an amount; the culture decides how its digits are grouped.
 */
#include "game/profile/CurrencyData.hpp"

#include <utility>

#include "game/profile/CurrencyType.hpp"

namespace game {

CurrencyData::CurrencyData(int amount, std::string type) : Type(std::move(type)), Amount(amount) {}

bool CurrencyData::IsCoin() const { return Type == CurrencyType::Coins; }

std::string CurrencyData::ToString() const { return ToString(NumberCulture::Current()); }

std::string CurrencyData::ToString(const NumberCulture& culture) const {
  // A default-constructed value has an empty Type, which falls through to the coin sprite.
  std::string out(CurrencyType::GetCurrencyTMPIcon(Type));
  out += ' ';
  out += FormatGroupedInteger(Amount, culture);
  return out;
}

}  // namespace game
