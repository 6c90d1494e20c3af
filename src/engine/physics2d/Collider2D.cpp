/*
 * Keeps a collider's Box2D fixtures in step with its transform, settings and layer. Enabling joins
 * the current world and calls Build, which takes the nearest usable rigidbody or makes a static
 * body, then turns the pieces from the subclass's BuildShapes into fixtures. Later changes of
 * geometry or pose go through Refit, which reshapes fixtures in place where it can and otherwise
 * calls Build again. DestroyShapes undoes Build, and a null body_ means nothing is built. Changes
 * that can end contacts finish with DeliverScriptExits on the world.
 */
#include "engine/physics2d/Collider2D.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics2d/Box2DConvert.hpp"
#include "engine/physics2d/ContactBook.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

namespace engine {

namespace {
// Counts up from 1 with each constructed collider; a destroyed collider's id is not handed back.
uint32_t g_nextColliderId = 1;

// Shared tolerance for positions, axis components, scales and angles in radians; smaller
// differences do not touch the Box2D body.
constexpr float kPoseEpsilon = 1e-5f;

bool Near(const b2Vec2& a, const b2Vec2& b, float eps) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }

void CreateFixture(b2Body* body, const ShapePiece& piece, b2FixtureDef def, std::vector<b2Fixture*>& out) {
  // May end with this call, since Box2D clones the shape when it creates the fixture.
  b2ChainShape chain;
  switch (piece.type) {
    case b2Shape::e_circle: def.shape = &piece.circle; break;
    case b2Shape::e_polygon: def.shape = &piece.polygon; break;
    case b2Shape::e_edge: def.shape = &piece.edge; break;
    case b2Shape::e_chain:
      chain.CreateChain(piece.chain.data(), static_cast<int32>(piece.chain.size()), piece.chainPrev, piece.chainNext);
      def.shape = &chain;
      break;
    default: return;
  }
  out.push_back(body->CreateFixture(&def));
}

// Copies a freshly built piece into an existing fixture's shape of the same type.
void Reshape(b2Fixture* f, const ShapePiece& piece) {
  switch (piece.type) {
    case b2Shape::e_circle: *static_cast<b2CircleShape*>(f->GetShape()) = piece.circle; break;
    case b2Shape::e_polygon: *static_cast<b2PolygonShape*>(f->GetShape()) = piece.polygon; break;
    case b2Shape::e_edge: *static_cast<b2EdgeShape*>(f->GetShape()) = piece.edge; break;
    case b2Shape::e_chain: {
      auto* chain = static_cast<b2ChainShape*>(f->GetShape());
      // CreateChain requires an empty chain, so the old vertices have to be freed first.
      chain->Clear();
      chain->CreateChain(piece.chain.data(), static_cast<int32>(piece.chain.size()), piece.chainPrev, piece.chainNext);
      break;
    }
    default: break;
  }
}
}  // namespace

Collider2D::Collider2D() : id_(g_nextColliderId++) {}

// A dormant instance that never woke leaves the world's expectation with it.
Collider2D::~Collider2D() { LeaveExpected(); }

// The flag makes sure the one expected place is given back once, whether the collider wakes first
// or is destroyed first.
void Collider2D::LeaveExpected() {
  if (!expected_) return;
  expected_ = false;
  if (Physics2DWorld* w = Physics2DWorld::Current()) w->ForgetExpectedColliders(1);
}

void Collider2D::Fields(FieldVisitor& v) {
  v("offset", offset_, kCoordinateRange);
  v("isTrigger", isTrigger_);
  v("density", density_, FieldRange{0.0f, 1e4f});
  v("friction", friction_, FieldRange{0.0f, 100.0f});
  v("bounciness", bounciness_, FieldRange{0.0f, 10.0f});
}

void Collider2D::OnEnable() {
  if (!world_) world_ = Physics2DWorld::Current();
  if (!world_) return;
  LeaveExpected();  // now a live one: the room made for it stays the same size
  // Registered before Build, which already reports the layer to the world.
  world_->AddCollider(this);
  Build();
}

void Collider2D::PrepareDormant() {
  // Room for the fixtures the first wake makes; the world makes room for the collider itself.
  ScratchShapeSet scratch;
  // Only the number of pieces is used, to size fixtures_; no fixture is created here.
  BuildShapes(MakeFrame(), scratch.get());
  // At least one: a size a script sets when the object wakes may give no shape yet.
  fixtures_.reserve(std::max<size_t>(1, scratch.get().pieces.size()));
  if (Physics2DWorld* w = Physics2DWorld::Current(); w && !expected_) {
    w->ExpectColliders(1);
    expected_ = true;
  }
}

// The shapes go first, while world_ is still set, because DestroyShapes needs it to destroy a body
// of its own. The local w keeps the world reachable for the exits, delivered once this collider
// has let go.
void Collider2D::OnDisable() {
  if (!world_) return;
  Physics2DWorld* w = world_;
  DestroyShapes();
  w->RemoveCollider(this);
  world_ = nullptr;  // looked up again when enabled: the world may be gone by then
  w->DeliverScriptExits();
}

// Only drops pointers: unlike DestroyShapes it destroys nothing in Box2D and does not tell the
// rigidbody.
void Collider2D::ForgetWorld() {
  fixtures_.clear();
  body_ = nullptr;
  ownBody_ = false;
  attached_ = nullptr;
  world_ = nullptr;
  worldIndex_ = -1;
}

// Searches from this object up to the root. A rigidbody without a live body, or in another world,
// is passed over and the search goes on above it.
Rigidbody2D* Collider2D::FindBody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>(); rb && rb->body_ && rb->world_ == world_) return rb;
  return nullptr;
}

// Gives the collider's origin and axes relative to its body, turned back by the body's z angle.
// With a body at (10, 0) turned 90 degrees and the collider at (10, 2), the offset (0, 2) becomes
// the local origin (2, 0). Without an attached body the object's own pose is the base, so the
// origin is (0, 0).
ShapeFrame Collider2D::MakeFrame() const {
  const Transform& tc = transform();
  Vector3 p = tc.position();
  Quaternion q = tc.rotation();
  Vector3 s = tc.lossyScale();
  float bx = p.x, by = p.y, ba = b2conv::ZAngle(q);
  if (attached_) {
    const Transform& tb = attached_->transform();
    Vector3 bp = tb.position();
    bx = bp.x;
    by = bp.y;
    ba = b2conv::ZAngle(tb.rotation());
  }
  b2Rot inv(ba);
  // Only x and y of these axes are used below: a tilt out of the plane shortens them, and a half
  // turn about x or y mirrors the shape.
  Vector3 ex = q * Vector3::right(), ey = q * Vector3::up();
  ShapeFrame f;
  f.origin = b2MulT(inv, b2Vec2(p.x - bx, p.y - by));
  f.ax = b2MulT(inv, b2Vec2(ex.x, ex.y));
  f.ay = b2MulT(inv, b2Vec2(ey.x, ey.y));
  f.scale = {s.x, s.y};
  return f;
}

bool Collider2D::SameFrame(const ShapeFrame& a, const ShapeFrame& b) {
  return Near(a.origin, b.origin, kPoseEpsilon) && Near(a.ax, b.ax, kPoseEpsilon) && Near(a.ay, b.ay, kPoseEpsilon) &&
         std::fabs(a.scale.x - b.scale.x) <= kPoseEpsilon && std::fabs(a.scale.y - b.scale.y) <= kPoseEpsilon;
}

void Collider2D::Build() {
  // Comes before the check, so a collider that may not be built ends up with no shapes rather than
  // stale ones.
  DestroyShapes();
  if (!world_ || !isActiveAndEnabled()) return;
  // Must be set before MakeFrame, which measures against the attached body.
  attached_ = FindBody();
  if (attached_) {
    body_ = attached_->body_;
  } else {
    Vector3 p = transform().position();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = b2conv::ZAngle(transform().rotation());
    body_ = world_->b2world().CreateBody(&def);
    ownBody_ = true;
  }
  ShapeFrame frame = MakeFrame();
  ScratchShapeSet scratch;
  ShapeSet& set = scratch.get();
  BuildShapes(frame, set);
  b2FixtureDef def;
  def.density = std::max(0.0f, density_);
  def.friction = std::max(0.0f, friction_);
  def.restitution = std::max(0.0f, bounciness_);
  def.isSensor = isTrigger_;
  // The way back from a fixture to its collider; ApplyMaterial uses it to recognise its own
  // contacts.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  for (const ShapePiece& piece : set.pieces) CreateFixture(body_, piece, def, fixtures_);
  unitMass_ = set.unitMass;
  builtFrame_ = frame;
  layer_ = gameObject().layer;
  world_->NoteColliderLayer(*this);
  // Last, so the rigidbody is handed a collider whose fixtures and unit mass are complete.
  if (attached_) attached_->Attach(this);
}

// Keeps the existing fixtures, and with them their contacts, as long as the new pieces match them
// in number, order and type. Any mismatch falls back to a full Build.
void Collider2D::Refit() {
  if (!body_) return;
  ShapeFrame frame = MakeFrame();
  ScratchShapeSet scratch;
  ShapeSet& set = scratch.get();
  BuildShapes(frame, set);
  bool same = set.pieces.size() == fixtures_.size();
  for (size_t i = 0; same && i < fixtures_.size(); ++i) {
    const ShapePiece& p = set.pieces[i];
    same = fixtures_[i]->GetType() == p.type;
    // A chain has one child per edge, and the fixture's proxies were allocated for that number, so
    // a changed point count needs a new fixture.
    if (same && p.type == b2Shape::e_chain)
      same = static_cast<const b2ChainShape*>(fixtures_[i]->GetShape())->m_count == static_cast<int32>(p.chain.size());
  }
  if (!same) {
    Build();
    return;
  }
  for (size_t i = 0; i < fixtures_.size(); ++i) Reshape(fixtures_[i], set.pieces[i]);
  // Re-fits the broad-phase boxes; contacts carry on and pick up the new shapes next step.
  body_->SetTransform(body_->GetPosition(), body_->GetAngle());
  if (body_->GetType() != b2_staticBody) body_->SetAwake(true);  // a sleeping body would hang in the air
  unitMass_ = set.unitMass;
  builtFrame_ = frame;
  // After unitMass_ is updated, because MassContribution reads it.
  if (attached_) attached_->RecomputeMass();
}

void Collider2D::DestroyShapes() {
  if (body_) {
    // Destroying an own body takes its fixtures along. On a rigidbody's body only this collider's
    // fixtures may go, as other colliders can share it.
    if (ownBody_) {
      world_->b2world().DestroyBody(body_);
    } else {
      for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    }
  }
  fixtures_.clear();
  body_ = nullptr;
  ownBody_ = false;
  if (Rigidbody2D* rb = attached_) {
    // Cleared before Detach, so the rigidbody sees a collider that no longer points at it.
    attached_ = nullptr;
    rb->Detach(this);
  }
}

// Without a body there is nothing to refit; the stored values are picked up by the next Build.
void Collider2D::GeometryChanged() {
  if (!body_) return;
  Refit();
  if (world_) world_->DeliverScriptExits();
}

// Carries transform changes into Box2D. A static body of its own is moved along directly; after
// that only a change of the frame relative to the body costs a refit.
void Collider2D::SyncFromTransform() {
  if (!body_) return;
  if (ownBody_) {
    if (FindBody()) {  // now under a body: move onto it
      Build();
      return;
    }
    Vector3 p = transform().position();
    float a = b2conv::ZAngle(transform().rotation());
    b2Vec2 bp = body_->GetPosition();
    // Adding the wrapped difference avoids a jump at half a turn: from 3.1 to -3.1 the raw
    // difference is -6.2, but the body turns by about +0.083.
    float da = b2conv::WrapDelta(a, body_->GetAngle());
    if (!Near(bp, b2Vec2(p.x, p.y), kPoseEpsilon) || std::fabs(da) > kPoseEpsilon)
      body_->SetTransform(b2Vec2(p.x, p.y), body_->GetAngle() + da);
  }
  // Compared with the frame last built, not last seen, so tiny drifts add up until they pass the
  // tolerance.
  if (SameFrame(MakeFrame(), builtFrame_)) return;
  // A fixture stays with the body that created it, so moving to another body means building again.
  if (!ownBody_ && FindBody() != attached_) {
    Build();
    return;
  }
  Refit();
}

void Collider2D::CheckLayer() {
  int layer = gameObject().layer;
  if (layer == layer_) return;
  layer_ = layer;
  if (world_) world_->NoteColliderLayer(*this);
  // Makes Box2D filter the existing contacts again and look for pairs the new layer allows.
  for (b2Fixture* f : fixtures_) f->Refilter();
}

// unitMass_ holds the values for density 1, so all of them scale with density: a unit mass of 2 at
// density 3 gives 6. Triggers and colliders without fixtures add nothing.
b2MassData Collider2D::MassContribution() const {
  b2MassData md{0.0f, b2Vec2(0.0f, 0.0f), 0.0f};
  if (isTrigger_ || fixtures_.empty()) return md;
  float d = std::max(0.0f, density_);
  md.mass = unitMass_.mass * d;
  md.center = d * unitMass_.center;  // mass-weighted sum, as the body adds them up
  md.I = unitMass_.I * d;
  return md;
}

void Collider2D::ApplyMaterial() {
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(std::max(0.0f, friction_));
    f->SetRestitution(std::max(0.0f, bounciness_));
  }
  if (!body_) return;
  // Contacts mix the two materials when they begin; refresh the ones already touching.
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    // The body's contact list also covers other colliders on the same body, so each contact is
    // checked for a fixture of this one.
    auto mine = [&](b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer) == this; };
    if (mine(c->GetFixtureA()) || mine(c->GetFixtureB())) {
      c->ResetFriction();
      c->ResetRestitution();
    }
  }
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (!body_) return;
  Build();  // a trigger and a solid shape make different contacts: start them afresh
  world_->DeliverScriptExits();
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  GeometryChanged();
}

// A non-finite density keeps the old one and a negative one becomes 0. Box2D does not update a
// body's mass when a fixture's density changes, hence the explicit recompute.
void Collider2D::SetDensity(float density) {
  density_ = std::isfinite(density) ? std::max(0.0f, density) : density_;
  for (b2Fixture* f : fixtures_) f->SetDensity(density_);
  if (attached_) attached_->RecomputeMass();
}

void Collider2D::SetFriction(float friction) {
  if (std::isfinite(friction)) friction_ = std::max(0.0f, friction);
  ApplyMaterial();
}

void Collider2D::SetBounciness(float bounciness) {
  if (std::isfinite(bounciness)) bounciness_ = std::max(0.0f, bounciness);
  ApplyMaterial();
}

// World-space box around all children of all fixtures. With no shapes it shrinks to the object's
// position.
Bounds2D Collider2D::bounds() const {
  Vector3 p = transform().position();
  if (!body_ || fixtures_.empty()) return {{p.x, p.y}, {p.x, p.y}};
  b2AABB box;
  box.lowerBound.Set(p.x, p.y);
  box.upperBound.Set(p.x, p.y);
  bool first = true;
  for (b2Fixture* f : fixtures_) {
    const b2Shape* s = f->GetShape();
    // Polygons and edges carry Box2D's collision skin; bounds describe the shape itself.
    float skin = s->GetType() == b2Shape::e_circle ? 0.0f : s->m_radius;
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      b2AABB a;
      s->ComputeAABB(&a, body_->GetTransform(), i);
      a.lowerBound += b2Vec2(skin, skin);
      a.upperBound -= b2Vec2(skin, skin);
      // The first box replaces the starting point instead of joining it; otherwise a collider
      // offset by 10 would have bounds reaching back to its object's position.
      if (first) box = a;
      else box.Combine(a);
      first = false;
    }
  }
  return {b2conv::FromB2(box.lowerBound), b2conv::FromB2(box.upperBound)};
}

// Edges and chains enclose no area in Box2D, so they never contain a point.
bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  if (!b2conv::Finite(worldPoint)) return false;
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(b2conv::ToB2(worldPoint))) return true;
  return false;
}

// Both must be in the same world; a collider that is in none touches nothing.
bool Collider2D::IsTouching(const Collider2D& other) const {
  return world_ && other.world_ == world_ && world_->contacts().IsTouching(*this, other);
}

}  // namespace engine
