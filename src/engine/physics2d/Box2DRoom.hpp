#pragma once
// Room in Box2D's own buffers (internal to the physics layer), made between steps so that the
// steps of play allocate nothing: a fresh b2World grows its broad-phase pair buffer and its
// contact blocks step by step as play reaches new highs. Room never changes what a step does.
class b2World;

namespace engine::b2room {

/// The broad phase can list this many candidate pairs in one step without growing.
void ReservePairs(b2World& world, int pairs);
/// The world's block allocator holds room for this many contacts at once.
void ReserveContacts(b2World& world, int contacts);
/// Room for this many more fixtures of one child each (the fixture, its shape, its proxy).
void ReserveFixtures(b2World& world, int fixtures);

}  // namespace engine::b2room
