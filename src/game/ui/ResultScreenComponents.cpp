/*
 * Hands both record table component types to the component registry in a single macro call.
 */
#include "game/ui/ResultScreenComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/ui/RecordEntry.hpp"
#include "game/ui/RecordsContainer.hpp"

namespace game {

void RegisterResultScreenComponents() { ENGINE_REGISTER_COMPONENTS(RecordEntry, RecordsContainer); }

}  // namespace game
