#include "engine/physics2d/Box2DRoom.hpp"

#include <box2d/b2_block_allocator.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_settings.h>
#include <box2d/b2_world.h>

#include <cstring>
#include <vector>

namespace engine::b2room {

namespace {
// Box2D offers no way to size the pair buffer; an explicit instantiation may name private
// members, which hands out pointers to them.
template <class Tag, typename Tag::type M>
struct Expose {
  friend typename Tag::type Member(Tag) { return M; }
};
struct PairBuffer {
  using type = b2Pair* b2BroadPhase::*;
  friend type Member(PairBuffer);
};
struct PairCapacity {
  using type = int32 b2BroadPhase::*;
  friend type Member(PairCapacity);
};
struct PairCount {
  using type = int32 b2BroadPhase::*;
  friend type Member(PairCount);
};
template struct Expose<PairBuffer, &b2BroadPhase::m_pairBuffer>;
template struct Expose<PairCapacity, &b2BroadPhase::m_pairCapacity>;
template struct Expose<PairCount, &b2BroadPhase::m_pairCount>;

// The manager is only handed out const; the world it belongs to is not.
b2ContactManager& Manager(b2World& world) { return const_cast<b2ContactManager&>(world.GetContactManager()); }
}  // namespace

void ReservePairs(b2World& world, int pairs) {
  b2BroadPhase& bp = Manager(world).m_broadPhase;
  b2Pair*& buffer = bp.*Member(PairBuffer{});
  int32& capacity = bp.*Member(PairCapacity{});
  const int32 count = bp.*Member(PairCount{});
  if (pairs <= capacity) return;
  auto* grown = static_cast<b2Pair*>(b2Alloc(pairs * static_cast<int32>(sizeof(b2Pair))));
  if (count > 0) std::memcpy(grown, buffer, static_cast<size_t>(count) * sizeof(b2Pair));
  b2Free(buffer);
  buffer = grown;
  capacity = pairs;
}

void ReserveContacts(b2World& world, int contacts) {
  b2ContactManager& cm = Manager(world);
  const int more = contacts - cm.m_contactCount;
  if (more <= 0) return;
  // Taking blocks and giving them back leaves them on the allocator's free list.
  constexpr int32 kSize = static_cast<int32>(sizeof(b2Contact));
  std::vector<void*> blocks(static_cast<size_t>(more));
  for (void*& b : blocks) b = cm.m_allocator->Allocate(kSize);
  for (void* b : blocks) cm.m_allocator->Free(b, kSize);
}

}  // namespace engine::b2room
