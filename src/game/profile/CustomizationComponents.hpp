#pragma once

namespace game {

/// Registers the component types that dress figures and keep the cosmetic collection.
void RegisterCustomizationComponents();

}  // namespace game
