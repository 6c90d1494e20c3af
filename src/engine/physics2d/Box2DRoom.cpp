#include "engine/physics2d/Box2DRoom.hpp"

#include <box2d/b2_block_allocator.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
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
struct Tree {
  using type = b2DynamicTree b2BroadPhase::*;
  friend type Member(Tree);
};
struct TreeNodes {
  using type = b2TreeNode* b2DynamicTree::*;
  friend type Member(TreeNodes);
};
struct TreeCapacity {
  using type = int32 b2DynamicTree::*;
  friend type Member(TreeCapacity);
};
struct TreeFreeList {
  using type = int32 b2DynamicTree::*;
  friend type Member(TreeFreeList);
};
template struct Expose<Tree, &b2BroadPhase::m_tree>;
template struct Expose<TreeNodes, &b2DynamicTree::m_nodes>;
template struct Expose<TreeCapacity, &b2DynamicTree::m_nodeCapacity>;
template struct Expose<TreeFreeList, &b2DynamicTree::m_freeList>;
template struct Expose<PairBuffer, &b2BroadPhase::m_pairBuffer>;
template struct Expose<PairCapacity, &b2BroadPhase::m_pairCapacity>;
template struct Expose<PairCount, &b2BroadPhase::m_pairCount>;

// The manager is only handed out const; the world it belongs to is not.
b2ContactManager& Manager(b2World& world) { return const_cast<b2ContactManager&>(world.GetContactManager()); }

// Taking blocks and giving them back leaves them on the allocator's free list.
void ReserveBlocks(b2BlockAllocator& allocator, int32 size, int count) {
  if (count <= 0) return;
  std::vector<void*> blocks(static_cast<size_t>(count));
  for (void*& b : blocks) b = allocator.Allocate(size);
  for (void* b : blocks) allocator.Free(b, size);
}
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

void ReserveProxies(b2World& world, int proxies) { ReserveProxies(Manager(world).m_broadPhase, proxies); }

void ReserveProxies(b2BroadPhase& broadPhase, int proxies) {
  b2DynamicTree& tree = broadPhase.*Member(Tree{});
  b2TreeNode*& nodes = tree.*Member(TreeNodes{});
  int32& capacity = tree.*Member(TreeCapacity{});
  int32& freeList = tree.*Member(TreeFreeList{});
  const int32 wanted = 2 * proxies;  // n leaves need n - 1 inner nodes
  if (wanted <= capacity) return;
  // Free nodes are copied too: their `next` links are the free list.
  auto* grown = static_cast<b2TreeNode*>(b2Alloc(wanted * static_cast<int32>(sizeof(b2TreeNode))));
  std::memcpy(grown, nodes, static_cast<size_t>(capacity) * sizeof(b2TreeNode));
  b2Free(nodes);
  nodes = grown;
  // The new nodes linked in id order, as Box2D links them when it grows.
  for (int32 i = capacity; i < wanted; ++i) {
    grown[i].next = i + 1 < wanted ? i + 1 : b2_nullNode;
    grown[i].height = -1;
  }
  // Behind the nodes already free: those go first, as they would have before any growth.
  if (freeList == b2_nullNode) {
    freeList = capacity;
  } else {
    int32 tail = freeList;
    while (grown[tail].next != b2_nullNode) tail = grown[tail].next;
    grown[tail].next = capacity;
  }
  capacity = wanted;
}

void ReserveContacts(b2World& world, int contacts) {
  b2ContactManager& cm = Manager(world);
  ReserveBlocks(*cm.m_allocator, static_cast<int32>(sizeof(b2Contact)), contacts - cm.m_contactCount);
}

void ReserveFixtures(b2World& world, int fixtures) {
  b2BlockAllocator& allocator = *Manager(world).m_allocator;
  ReserveBlocks(allocator, static_cast<int32>(sizeof(b2Fixture)), fixtures);
  ReserveBlocks(allocator, static_cast<int32>(sizeof(b2FixtureProxy)), fixtures);
  ReserveBlocks(allocator, static_cast<int32>(sizeof(b2PolygonShape)), fixtures);
  ReserveBlocks(allocator, static_cast<int32>(sizeof(b2CircleShape)), fixtures);
}

}  // namespace engine::b2room
