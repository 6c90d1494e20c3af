/*
 * Keeps a tree of poses in which local values are the stored truth and world values a cache filled
 * on demand. Setters turn world input into local values through the parent, then mark the whole
 * subtree dirty. Readers refresh first, which climbs to the nearest clean ancestor and composes
 * back down. Parent and child links are raw pointers that must change together, and the order of
 * children is the sibling order.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"

namespace engine {

namespace {
// A zero axis inverts to 0 instead of infinity, so (2, 0, 4) gives (0.5, 0, 0.25) and inverse
// transforms flatten that axis.
Vector3 SafeInverse(const Vector3& s) {
  auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}

// Poses written every step are unit already; skip the divisions that would give them back as they are.
Quaternion Unit(const Quaternion& q) {
  float m = std::sqrt(Quaternion::Dot(q, q));
  return m == 1.0f ? q : q.normalized();
}
}  // namespace

// Does not stop at a child that is already dirty: its hasChanged may have been cleared since
// without a refresh, and must be set again.
void Transform::MarkChildrenDirty() {
  for (Transform* c : children_) {
    c->dirty_ = true;
    c->hasChanged = true;
    if (!c->children_.empty()) c->MarkChildrenDirty();
  }
}

void Transform::Recompute() const {
  if (parent_) {
    // Compose reads the parent's cached fields directly, so they must be current first. With an
    // unrotated parent at x 10 and scale 2, local x 1 becomes world x 12.
    parent_->Refresh();
    Compose(parent_->worldRotation_, parent_->worldPosition_, parent_->worldScale_, localPosition_, localRotation_, localScale_,
            worldPosition_, worldRotation_, worldScale_);
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(const Quaternion& q) { localRotation_ = q.normalized(); MarkDirty(); }
void Transform::SetLocalScale(const Vector3& s) { localScale_ = s; MarkDirty(); }
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = Unit(q);
  MarkDirty();
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left; normalizing
  // keeps rounding errors from building up.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
  MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
  MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  Refresh();
  return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Refresh();
  // Undoes TransformPoint in reverse order: move, rotation, then scale.
  return Vector3::Scale(SafeInverse(worldScale_), Quaternion::Inverse(worldRotation_) * (p - worldPosition_));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  Refresh();
  return worldRotation_ * Vector3::Scale(worldScale_, v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  Refresh();
  return Vector3::Scale(SafeInverse(worldScale_), Quaternion::Inverse(worldRotation_) * v);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Refresh();
  return Matrix4x4::TRS(worldPosition_, worldRotation_, worldScale_);
}

void Transform::Translate(const Vector3& delta, Space space) {
  // TransformDirection leaves scale out, so a Self move of 1 covers one world unit even on an
  // object scaled by 2.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
  Quaternion q = Quaternion::Euler(eulers);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
  else
    SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 dir = worldPoint - position();
  // With no direction to face, the rotation stays as it is.
  if (dir.normalized() == Vector3::zero()) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// Only unlinks; the caller must mark the transform dirty afterwards.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  // Refuse cycles: a transform cannot become a child of its own descendant.
  for (Transform* t = newParent; t; t = t->parent_)
    if (t == this) return;
  // Read before the links change: a dirty cache would otherwise be recomputed through the new
  // parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(wp);
      localRotation_ = (Quaternion::Inverse(parent_->rotation()) * wr).normalized();
      // World scale 6 under a parent of scale 2 gives local 3; a parent axis of 0 gives 0.
      localScale_ = Vector3::Scale(ws, SafeInverse(parent_->lossyScale()));
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  MarkDirty();
  // Called last, when links, local values and dirty flags are all settled.
  owner_->OnParentChanged();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Takes the first child matching each name and never backtracks, so a later sibling of the same
// name is not searched. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal, so the index is the final place: of 4 children, 3 or more means
  // last.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

}  // namespace engine
