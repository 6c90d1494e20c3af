#pragma once
namespace game {
/// Registers the combat component types (and the effect types they build on) with the loader.
void RegisterCombatComponents();
}  // namespace game
