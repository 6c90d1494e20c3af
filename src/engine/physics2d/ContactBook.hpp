#pragma once
// Contact bookkeeping between Box2D and the components (internal to the physics layer).
//
// Box2D reports contacts per fixture pair, inside its step, where the world must not change.
// The book only records them there: touching counts per collider pair (a polygon split into
// pieces touches as one collider) and a queue of enter/exit events with the data of the moment.
// The world delivers the queue after the step, then a stay for every pair still touching.
// Exits caused by a script (a collider or body disabled, destroyed, switched) are delivered at
// once, while both colliders still exist.
#include <box2d/b2_world_callbacks.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/physics2d/Collision2D.hpp"

class b2Contact;
class b2Fixture;

namespace engine {

class Collider2D;
class Physics2DWorld;
class Scene;

class ContactBook final : public b2ContactListener, public b2ContactFilter {
 public:
  explicit ContactBook(Physics2DWorld& world) : world_(world) { Reserve(kMinRoom); }

  /// Room for this many touching pairs (nodes, contact lists, queue entries), so contacts that
  /// begin and end in play allocate nothing until the world outgrows it.
  void Reserve(size_t pairs);

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  /// After a step: the queued enters and exits in order, then stays for pairs touching since an
  /// earlier step.
  void DeliverStep(uint64_t step);
  /// Outside the step: delivers queued exits now (script-caused contact ends).
  void DeliverNow();
  bool IsTouching(const Collider2D& a, const Collider2D& b) const;
  size_t touchingPairs() const { return pairs_.size(); }
  /// Exits of objects in this scene are not delivered while it unloads.
  void SetUnloadingScene(const Scene* s) { unloading_ = s; }

 private:
  static constexpr size_t kMinRoom = 256;
  static constexpr size_t kContactsPerPair = 4;  // pieces of one collider touching another
  static constexpr size_t kReservedRounds = 3;

  struct Pair {
    uint64_t serial = 0;
    Ref<Collider2D> a, b;  // a has the lower id
    bool trigger = false;
    bool enterDelivered = false;
    uint64_t enterStep = 0;
    size_t order = 0;  // index in order_
    std::vector<b2Contact*> contacts;
  };
  enum class Kind : uint8_t { Enter, Exit, Stay };
  struct Event {
    Kind kind = Kind::Enter;
    bool trigger = false;
    bool deliver = true;  // exits: only when the enter was delivered
    uint64_t key = 0, serial = 0;
    Ref<Collider2D> a, b;
    Collision2D data;  // from a's side; colliders filled at delivery
  };

  static uint64_t Key(const Collider2D& a, const Collider2D& b);
  /// Relative velocity, normal and points of a pair's contacts, from a's side.
  void Measure(const Pair& p, Collision2D& out) const;
  void MeasureContact(b2Contact* c, const Collider2D& a, Collision2D& out, bool withPoints) const;
  void Deliver(const Event& e);
  void DeliverStay(const Pair& p);
  /// Both sides of one event; data comes measured from a's side.
  void DeliverPair(Kind kind, bool trigger, const Ref<Collider2D>& ra, const Ref<Collider2D>& rb, Collision2D& data);
  void DeliverSide(Collider2D& own, Collider2D& other, Kind kind, bool trigger, const Collision2D* c);
  void RunQueue();

  Physics2DWorld& world_;
  // Node-based: a Pair stays put while others come and go, so order_ can point at it.
  std::unordered_map<uint64_t, Pair> pairs_;
  // Nodes of ended pairs, kept (with their contact lists' room) for the next pairs that begin.
  std::vector<std::unordered_map<uint64_t, Pair>::node_type> spareNodes_;
  // Every pair in the order it began (serials only grow); nullptr where a pair has ended since.
  // Pairs only begin inside b2World::Step, so while callbacks run this only gains holes.
  std::vector<Pair*> order_;
  std::vector<Event> queue_;
  // The buffer each nesting level of RunQueue drains, swapped with the queue's, so every buffer
  // keeps its room (a deque: deeper levels never move the ones in use).
  std::deque<std::vector<Event>> rounds_;
  size_t roundDepth_ = 0;
  size_t room_ = 0;
  uint64_t nextSerial_ = 1;
  uint64_t step_ = 0;
  const Scene* unloading_ = nullptr;
};

}  // namespace engine
