#include "engine/physics2d/ContactBook.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

namespace engine {

namespace {
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool ObjectListens(const SceneObject& o, unsigned hook) {
  for (const auto& c : o.components())
    if (c->hooks() & hook) return true;
  return false;
}

// Whether any component that this hook of a contact of this collider goes to overrides it.
bool Listens(const Collider2D& c, unsigned hook) {
  if (ObjectListens(c.gameObject(), hook)) return true;
  const Rigidbody2D* rb = c.attachedRigidbody();
  return rb && &rb->gameObject() != &c.gameObject() && ObjectListens(rb->gameObject(), hook);
}

unsigned HookOf(bool trigger, int kind) {
  static constexpr unsigned kTrigger[] = {Component::kTriggerEnter2DHook, Component::kTriggerExit2DHook,
                                          Component::kTriggerStay2DHook};
  static constexpr unsigned kCollision[] = {Component::kCollisionEnter2DHook, Component::kCollisionExit2DHook,
                                            Component::kCollisionStay2DHook};
  return (trigger ? kTrigger : kCollision)[kind];
}

Collision2D Flipped(const Collision2D& c) {
  Collision2D f = c;
  f.relativeVelocity = -c.relativeVelocity;
  f.normal = -c.normal;
  for (int i = 0; i < f.contactCount; ++i) f.contacts[static_cast<size_t>(i)].normal = -c.contacts[static_cast<size_t>(i)].normal;
  return f;
}
}  // namespace

uint64_t ContactBook::Key(const Collider2D& a, const Collider2D& b) {
  uint64_t lo = std::min(a.id_, b.id_), hi = std::max(a.id_, b.id_);
  return (lo << 32) | hi;
}

void ContactBook::Reserve(size_t pairs) {
  if (pairs <= room_) return;
  room_ = pairs;
  pairs_.reserve(pairs);
  spareNodes_.reserve(pairs);
  // Pairs that end between two deliveries leave holes until the next one closes them.
  order_.reserve(2 * pairs);
  queue_.reserve(pairs);
  // Script exits delivered from inside a callback nest a round or two.
  while (rounds_.size() < kReservedRounds) rounds_.emplace_back();
  for (auto& round : rounds_) round.reserve(pairs);
  while (pairs_.size() + spareNodes_.size() < pairs) {
    auto it = pairs_.try_emplace(0).first;  // no pair has key 0: collider ids start at 1
    it->second.contacts.reserve(kContactsPerPair);
    spareNodes_.push_back(pairs_.extract(it));
  }
}

bool ContactBook::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return true;
  if (a == b) return false;
  return world_.layers_.Collide(a->layer_, b->layer_);
}

void ContactBook::BeginContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  if (a->id_ > b->id_) std::swap(a, b);
  uint64_t key = Key(*a, *b);
  auto it = pairs_.find(key);
  const bool inserted = it == pairs_.end();
  if (inserted && !spareNodes_.empty()) {
    auto node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = key;
    std::vector<b2Contact*> room = std::move(node.mapped().contacts);
    room.clear();
    node.mapped() = Pair{};
    node.mapped().contacts = std::move(room);
    it = pairs_.insert(std::move(node)).position;
  } else if (inserted) {
    it = pairs_.try_emplace(key).first;
  }
  Pair& p = it->second;
  if (inserted) {
    p.serial = nextSerial_++;
    p.a = a;
    p.b = b;
    p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    p.order = order_.size();
    order_.push_back(&p);
  }
  p.contacts.push_back(contact);
  if (p.contacts.size() > 1) return;  // the pair already touches through another piece
  Event e;
  e.kind = Kind::Enter;
  e.trigger = p.trigger;
  e.key = key;
  e.serial = p.serial;
  e.a = a;
  e.b = b;
  if (!p.trigger) MeasureContact(contact, *a, e.data, true);  // velocities before the impact is solved
  queue_.push_back(std::move(e));
}

void ContactBook::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  if (a->id_ > b->id_) std::swap(a, b);
  auto it = pairs_.find(Key(*a, *b));
  if (it == pairs_.end()) return;
  Pair& p = it->second;
  p.contacts.erase(std::remove(p.contacts.begin(), p.contacts.end(), contact), p.contacts.end());
  if (!p.contacts.empty()) return;
  Event e;
  e.kind = Kind::Exit;
  e.trigger = p.trigger;
  e.deliver = p.enterDelivered;
  e.key = it->first;
  e.serial = p.serial;
  e.a = a;
  e.b = b;
  if (!p.trigger) MeasureContact(contact, *a, e.data, false);
  order_[p.order] = nullptr;
  auto node = pairs_.extract(it);
  node.mapped().a = nullptr;
  node.mapped().b = nullptr;
  spareNodes_.push_back(std::move(node));
  queue_.push_back(std::move(e));
}

void ContactBook::MeasureContact(b2Contact* c, const Collider2D& a, Collision2D& out, bool withPoints) const {
  const bool aIsA = ColliderOf(c->GetFixtureA()) == &a;
  b2Body* own = (aIsA ? c->GetFixtureA() : c->GetFixtureB())->GetBody();
  b2Body* other = (aIsA ? c->GetFixtureB() : c->GetFixtureA())->GetBody();
  int n = withPoints ? c->GetManifold()->pointCount : 0;
  b2Vec2 at = 0.5f * (own->GetWorldCenter() + other->GetWorldCenter());
  if (n > 0) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to B; ours from the other side towards the own one.
    b2Vec2 normal = aIsA ? -wm.normal : wm.normal;
    at.SetZero();
    for (int i = 0; i < n; ++i) {
      at += wm.points[i];
      if (out.contactCount < Collision2D::kMaxContacts)
        out.contacts[static_cast<size_t>(out.contactCount++)] = {{wm.points[i].x, wm.points[i].y}, {normal.x, normal.y}, wm.separations[i]};
    }
    at *= 1.0f / static_cast<float>(n);
    out.normal += Vector2(normal.x, normal.y);
  }
  if (out.relativeVelocity == Vector2{}) {
    b2Vec2 rv = n > 0 ? other->GetLinearVelocityFromWorldPoint(at) - own->GetLinearVelocityFromWorldPoint(at)
                      : other->GetLinearVelocity() - own->GetLinearVelocity();
    out.relativeVelocity = {rv.x, rv.y};
  }
}

void ContactBook::Measure(const Pair& p, Collision2D& out) const {
  const Collider2D* a = p.a.get();
  if (!a) return;
  for (b2Contact* c : p.contacts)
    if (c->IsTouching()) MeasureContact(c, *a, out, true);
  out.normal = out.normal.normalized();
}

void ContactBook::DeliverStep(uint64_t step) {
  step_ = step;
  RunQueue();
  // Stays go in the order the pairs began, not in the map's order, which follows collider ids
  // that a process hands out across worlds: a run plays the same whatever ran before it.
  // Callbacks may end pairs (their slots turn nullptr) but never begin one, so the walk can
  // close the holes as it goes.
  // Where no component at all overrides a stay hook, the pairs only close their holes.
  const bool engine = Engine::Exists();
  const bool triggerStays = !engine || Engine::Get().ComponentsWithHook(Component::kTriggerStay2DHook) > 0;
  const bool collisionStays = !engine || Engine::Get().ComponentsWithHook(Component::kCollisionStay2DHook) > 0;
  const size_t count = order_.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    Pair* p = order_[i];
    if (!p) continue;
    p->order = kept;
    order_[kept++] = p;
    if (p->enterDelivered && p->enterStep != step && (p->trigger ? triggerStays : collisionStays)) DeliverStay(*p);
  }
  order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(kept), order_.begin() + static_cast<std::ptrdiff_t>(count));
  RunQueue();
}

void ContactBook::DeliverStay(const Pair& p) {
  const Collider2D* a = p.a.get();
  const Collider2D* b = p.b.get();
  const unsigned hook = HookOf(p.trigger, static_cast<int>(Kind::Stay));
  if (!a || !b || (!Listens(*a, hook) && !Listens(*b, hook))) return;
  // Copies: the callbacks may end this pair.
  const Ref<Collider2D> ra = p.a, rb = p.b;
  const bool trigger = p.trigger;
  Collision2D data;
  if (!trigger) Measure(p, data);
  DeliverPair(Kind::Stay, trigger, ra, rb, data);
}

void ContactBook::DeliverNow() { RunQueue(); }

void ContactBook::RunQueue() {
  // Callbacks may end more contacts; their exits are queued and handled in a later round (or
  // at once by a nested delivery).
  while (!queue_.empty()) {
    // The queue swaps buffers with this level's round instead of giving its own away, so the
    // steady state allocates nothing.
    if (roundDepth_ == rounds_.size()) rounds_.emplace_back();
    std::vector<Event>& events = rounds_[roundDepth_++];
    events.swap(queue_);
    for (const Event& e : events) Deliver(e);
    events.clear();
    --roundDepth_;
  }
}

bool ContactBook::IsTouching(const Collider2D& a, const Collider2D& b) const { return pairs_.count(Key(a, b)) > 0; }

void ContactBook::Deliver(const Event& e) {
  Collider2D* a = e.a.get();
  Collider2D* b = e.b.get();
  if (!a || !b) return;
  if (e.kind == Kind::Enter) {
    auto it = pairs_.find(e.key);
    if (it == pairs_.end() || it->second.serial != e.serial) return;  // no longer touching
    it->second.enterDelivered = true;
    it->second.enterStep = step_;
  } else if (e.kind == Kind::Exit && !e.deliver) {
    return;  // its enter never reached anyone
  }
  Collision2D data = e.data;
  DeliverPair(e.kind, e.trigger, e.a, e.b, data);
}

void ContactBook::DeliverPair(Kind kind, bool trigger, const Ref<Collider2D>& ra, const Ref<Collider2D>& rb, Collision2D& data) {
  Collider2D* a = ra.get();
  Collider2D* b = rb.get();
  if (!a || !b) return;
  data.normal = data.normal.normalized();
  data.collider = b;
  data.rigidbody = b->attachedRigidbody();
  data.otherCollider = a;
  data.otherRigidbody = a->attachedRigidbody();
  DeliverSide(*a, *b, kind, trigger, &data);
  a = ra.get();
  b = rb.get();
  if (!a || !b) return;
  Collision2D flipped = Flipped(data);
  flipped.collider = a;
  flipped.rigidbody = a->attachedRigidbody();
  flipped.otherCollider = b;
  flipped.otherRigidbody = b->attachedRigidbody();
  DeliverSide(*b, *a, kind, trigger, &flipped);
}

void ContactBook::DeliverSide(Collider2D& own, Collider2D& other, Kind kind, bool trigger, const Collision2D* c) {
  Ref<Collider2D> ownRef(&own), otherRef(&other);
  const unsigned hook = HookOf(trigger, static_cast<int>(kind));
  SceneObject* targets[2] = {&own.gameObject(), nullptr};
  if (Rigidbody2D* rb = own.attachedRigidbody(); rb && &rb->gameObject() != &own.gameObject()) targets[1] = &rb->gameObject();
  for (SceneObject* target : targets) {
    if (!target) continue;
    if (unloading_ && target->scene() == unloading_) continue;
    Ref<SceneObject> objRef(target);
    // Index loop with fresh checks: a callback may add components, destroy things or deactivate.
    for (size_t i = 0;; ++i) {
      SceneObject* o = objRef.get();
      Collider2D* self = ownRef.get();
      Collider2D* them = otherRef.get();
      if (!o || !self || !them || !o->activeInHierarchy() || i >= o->components().size()) break;
      Component* comp = o->components()[i].get();
      if (!(comp->hooks() & hook)) continue;
      if (trigger) {
        switch (kind) {
          case Kind::Enter: comp->OnTriggerEnter2D(*them); break;
          case Kind::Stay: comp->OnTriggerStay2D(*them); break;
          case Kind::Exit: comp->OnTriggerExit2D(*them); break;
        }
      } else {
        switch (kind) {
          case Kind::Enter: comp->OnCollisionEnter2D(*c); break;
          case Kind::Stay: comp->OnCollisionStay2D(*c); break;
          case Kind::Exit: comp->OnCollisionExit2D(*c); break;
        }
      }
    }
  }
}

}  // namespace engine
