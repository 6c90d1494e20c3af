#pragma once
// Item icons: each item's drawing (ItemIcon.hpp) painted into the UI sprite "item_<id>", with a
// dark sticker outline around the whole drawing so it reads on any panel.
#include <cstdint>
#include <vector>

#include "game/profile/ItemIcon.hpp"

namespace game {

/// Side of an item icon sprite in pixels (the drawing's 64 units are scaled to it).
inline constexpr int kItemIconSide = 128;

/// RGBA pixels, rows from the top, `side` x `side`.
std::vector<std::uint8_t> PaintItemIcon(const std::vector<IconShape>& drawing, int side = kItemIconSide);
/// Signed distance (drawing units, negative inside) from a drawing point to one shape.
float ShapeDistance(const IconShape& shape, engine::Vector2 p);

/// Adds the maker that paints every item of the library on each renderer (idempotent).
void RegisterItemIcons();

}  // namespace game
