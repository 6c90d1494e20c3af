#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Fields.hpp"

namespace game {

/// What an equipment item is; also the index of the equip slot it is worn in.
enum class EquipmentCategory : std::int32_t { HAT = 0, ARMOR = 1, BOW = 2, GLOVE = 3, SHOE = 4, COUNT = 5 };

inline constexpr int kEquipmentSlotCount = static_cast<int>(EquipmentCategory::COUNT);

}  // namespace game

template <>
struct engine::EnumNames<game::EquipmentCategory> {
  static constexpr std::string_view names[] = {"HAT", "ARMOR", "BOW", "GLOVE", "SHOE"};
};
