#pragma once
// Position, rotation and scale of a SceneObject, local to its parent. World values are cached
// and recomputed lazily; any change marks the transform and its descendants dirty and "changed"
// (physics reads the changed flag to push moved poses into bodies).
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class SceneObject;

enum class Space { World, Self };

class Transform : public Trackable {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return *owner_; }

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 position() const { Refresh(); return worldPosition_; }
  Quaternion rotation() const { Refresh(); return worldRotation_; }
  /// World scale as the product of local scales (no skew).
  Vector3 lossyScale() const { Refresh(); return worldScale_; }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  /// Turns the object so its x axis points along dir (shortest turn from the current x axis).
  void SetRight(const Vector3& dir) { SetRotation(Quaternion::FromToRotation(Vector3::right(), dir)); }
  void SetUp(const Vector3& dir) { SetRotation(Quaternion::FromToRotation(Vector3::up(), dir)); }
  void SetForward(const Vector3& dir) { SetRotation(Quaternion::LookRotation(dir)); }

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;
  Matrix4x4 localToWorldMatrix() const;

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());

  Transform* parent() const { return parent_; }
  /// Re-parents; with keepWorldPose the world pose is unchanged, else the local one is.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[i]; }
  const std::vector<Transform*>& children() const { return children_; }
  /// Room for this many more children, for one that will be parented here in play.
  void ReserveChildren(size_t more) { children_.reserve(children_.size() + more); }
  /// Child by name, or by a path of names separated by '/'; nullptr when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  /// Set by every change to this transform or an ancestor; cleared by whoever consumes it.
  bool hasChanged = true;

 private:
  // Beside hasChanged: marking a subtree writes both and reads the children list, one cache line.
  mutable bool dirty_ = true;
  // Set by the physics write-back on a body's transform it writes later in the same pass: the
  // parent's write then leaves this transform's flags to that write.
  bool writePending_ = false;

  friend class SceneObject;
  friend class Engine;
  friend class Physics2DWorld;
  void MarkDirty() {
    dirty_ = true;
    hasChanged = true;
    // Inline: physics marks every body it writes each step, and most have no children.
    if (!children_.empty()) MarkChildrenDirty();
  }
  void MarkChildrenDirty();
  void Refresh() const {
    if (dirty_) Recompute();
  }
  void Recompute() const;
  /// The world pose from the parent's world pose and a local one. Recompute and the physics
  /// write-back (which fills a parent's cache while the values are at hand) share it, so both
  /// give the same bits.
  static void Compose(const Quaternion& pr, const Vector3& pp, const Vector3& ps, const Vector3& lp, const Quaternion& lq,
                      const Vector3& ls, Vector3& wp, Quaternion& wr, Vector3& ws) {
    wr = pr * lq;
    ws = Vector3::Scale(ps, ls);
    wp = pp + pr * Vector3::Scale(ps, lp);
  }
  void DetachFromParent();

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_{1, 1, 1};
};

}  // namespace engine
