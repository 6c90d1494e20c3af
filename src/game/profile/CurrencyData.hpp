#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Fields.hpp"
#include "game/profile/NumberCulture.hpp"

namespace game {

/// A price or an amount of one currency.
struct CurrencyData {
  std::string Type;  // a CurrencyType name
  std::int32_t Amount = 0;

  CurrencyData() = default;
  CurrencyData(int amount, std::string type);

  bool IsCoin() const;
  /// The currency's sprite tag, a space, then the amount with grouped thousands ("<sprite=0> 1,500").
  std::string ToString() const;
  std::string ToString(const NumberCulture& culture) const;

  bool operator==(const CurrencyData&) const = default;

  /// Item files give a price as {"Type": "Coins", "Amount": 150}.
  void Fields(engine::FieldVisitor& v) {
    v("Type", Type);
    v("Amount", Amount);
  }
};

}  // namespace game
