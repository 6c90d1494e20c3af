/*
 * Visits the two plain settings; the events are left out, so subscribers attach in code.
 */
#include "game/combat/EventDispatcher.hpp"

#include "game/combat/Avatar.hpp"

namespace game {

void EventDispatcher::Fields(engine::FieldVisitor& v) {
  v("AttachedAvatar", AttachedAvatar);
  v("IsCriticalSpot", IsCriticalSpot);
}

}  // namespace game
