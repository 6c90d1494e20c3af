#pragma once
// Room in Box2D's own buffers (internal to the physics layer), made between steps so that the
// steps of play allocate nothing: a fresh b2World grows its broad-phase pair buffer and its
// contact blocks step by step as play reaches new highs. Room never changes what a step does.
class b2BroadPhase;
class b2World;

namespace engine::b2room {

/// The broad phase can list this many candidate pairs in one step without growing.
void ReservePairs(b2World& world, int pairs);
/// The world's block allocator holds room for this many contacts at once.
void ReserveContacts(b2World& world, int contacts);
/// Room for this many more fixtures of one child each (the fixture, its shape, its proxy).
void ReserveFixtures(b2World& world, int fixtures);
/// The broad-phase tree holds nodes for this many proxies (leaves and the inner nodes above
/// them) without growing. The new nodes go to the tail of the tree's free list, so every proxy
/// gets the id it would have had: Box2D itself grows only when the list is empty, and then hands
/// out the new ids in order.
void ReserveProxies(b2World& world, int proxies);
void ReserveProxies(b2BroadPhase& broadPhase, int proxies);

}  // namespace engine::b2room
