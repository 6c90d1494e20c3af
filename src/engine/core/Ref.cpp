/*
 * Gives each Trackable a slot in the shared table for its lifetime, reusing the most recently
 * freed slot first.
 */
#include "engine/core/Ref.hpp"

namespace engine {

detail::HandleTable& detail::HandleTable::Get() {
  static HandleTable table;
  return table;
}

Trackable::Trackable() {
  auto& t = detail::HandleTable::Get();
  if (!t.freeList.empty()) {
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[slot_].target = this;
  generation_ = t.slots[slot_].generation;
}

Trackable::~Trackable() {
  auto& t = detail::HandleTable::Get();
  auto& s = t.slots[slot_];
  s.target = nullptr;
  // A Ref that stored the old number no longer matches, even once the slot has a new target.
  ++s.generation;
  t.freeList.push_back(slot_);
}

}  // namespace engine
