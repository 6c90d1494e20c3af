/*
 * Solves a bone chain in root space and writes the result back to the transforms. Init walks up
 * the parents, fixes Root and records rest directions, lengths and rotations; ResolveIK copies the
 * current joints into Positions, solves there, lets ApplyPole swing the middle joints, and hands
 * over to WriteBack. The transforms stay untouched until that last step. Index 0 is the joint
 * nearest the root and the last index is this object, while BonesLength[i] spans joints i and i +
 * 1.
 */
#include "game/combat/SimpleIK.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

namespace game {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

Vector3 SimpleIK::GetPositionRootSpace(const Transform& current) const {
  const Transform* root = Root.get();
  // Without a root, because the first bone has no parent, root space is world space.
  if (!root) return current.position();
  return Quaternion::Inverse(root->rotation()) * (current.position() - root->position());
}

void SimpleIK::SetPositionRootSpace(Transform& current, const Vector3& position) const {
  const Transform* root = Root.get();
  if (!root) {
    current.SetPosition(position);
    return;
  }
  current.SetPosition(root->rotation() * position + root->position());
}

// inverse(after) * before: this pairs with the write below (root * q) and with the inverses of
// the rest rotations in WriteBack, so that written bones keep their rest orientation in root space.
Quaternion SimpleIK::GetRotationRootSpace(const Transform& current) const {
  const Transform* root = Root.get();
  if (!root) return current.rotation();
  return Quaternion::Inverse(current.rotation()) * root->rotation();
}

void SimpleIK::SetRotationRootSpace(Transform& current, const Quaternion& rotation) const {
  const Transform* root = Root.get();
  if (!root) {
    current.SetRotation(rotation);
    return;
  }
  current.SetRotation(root->rotation() * rotation);
}

void SimpleIK::Fail(const std::string& message) {
  // The comparison must come before the two assignments below, or no failure would ever be
  // printed. The same message for the same ChainLength is printed once.
  if (error_ != message || failedChainLength_ != ChainLength) {
    std::fprintf(stderr, "SimpleIK on %s: %s\n", gameObject().name.c_str(), message.c_str());
  }
  error_ = message;
  failedChainLength_ = ChainLength;
  // Emptying the chain makes ResolveIK see it as unbuilt, so no solve runs on half-filled arrays.
  BonesLength.clear();
  Bones.clear();
}

bool SimpleIK::Init() {
  if (ChainLength < 0) {
    Fail("The chain value must not be negative!");
    return false;
  }
  const size_t n = static_cast<size_t>(ChainLength) + 1;
  Bones.assign(n, {});
  Positions.assign(n, Vector3::zero());
  StartDirectionSucc.assign(n, Vector3::zero());
  StartRotationBone.assign(n, Quaternion::identity());
  BonesLength.assign(n - 1, 0.0f);
  CompleteLength = 0.0f;

  Transform* root = &transform();
  // Climbs one parent per bone. With ChainLength 2 it passes hand, forearm and upper arm and ends
  // on the upper arm's parent. Running out earlier is a failure, but ending on null after the last
  // bone is allowed.
  for (size_t i = 0; i < n; ++i) {
    if (!root) {
      Root = nullptr;
      Fail(kChainTooLong);
      return false;
    }
    root = root->parent();
  }
  // Must be set before the root-space helpers are used below, since they all read Root.
  Root = root;
  error_.clear();
  failedChainLength_ = -1;

  // Without a target, one is created at this bone's position, so the chain starts with no distance
  // to cover.
  if (!Target) {
    engine::Scene* scene = gameObject().scene();
    if (!scene) scene = &engine::Engine::Get().ActiveScene();
    engine::SceneObject* t = scene->CreateObject(gameObject().name + " Target");
    Target = &t->transform();
    SetPositionRootSpace(*Target, GetPositionRootSpace(transform()));
    SetRotationRootSpace(*Target, GetRotationRootSpace(transform()));
  }
  StartRotationTarget = GetRotationRootSpace(*Target);

  Transform* current = &transform();
  // Runs from this object up to the first bone, so Bones[k + 1] is already filled when bone k
  // measures its direction to it. The last bone has no successor and stores its direction to the
  // target instead, which adds nothing to the length.
  for (size_t k = n; k-- > 0;) {
    Bones[k] = current;
    StartRotationBone[k] = GetRotationRootSpace(*current);
    if (k == n - 1) {
      StartDirectionSucc[k] = GetPositionRootSpace(*Target) - GetPositionRootSpace(*current);
    } else {
      StartDirectionSucc[k] = GetPositionRootSpace(*Bones[k + 1]) - GetPositionRootSpace(*current);
      BonesLength[k] = StartDirectionSucc[k].magnitude();
      CompleteLength += BonesLength[k];
    }
    current = current->parent();
  }
  return true;
}

void SimpleIK::ResolveIK() {
  if (!Target) return;
  if (BonesLength.size() != static_cast<size_t>(ChainLength < 0 ? 0 : ChainLength) || Bones.empty()) {
    // A ChainLength that already failed is skipped quietly; changing it leads to a new Init, which
    // takes the pose of that moment as the rest pose.
    if (ChainLength == failedChainLength_) return;
    if (!Init()) return;
  }
  for (const auto& b : Bones) {
    if (!b) return;  // a bone was destroyed: nothing sensible to solve
  }
  const size_t last = Bones.size() - 1;
  // All joints are read before one is written, because moving a parent transform carries its
  // children along.
  for (size_t i = 0; i <= last; ++i) Positions[i] = GetPositionRootSpace(*Bones[i]);
  const Vector3 t = GetPositionRootSpace(*Target);
  const Quaternion r = GetRotationRootSpace(*Target);

  lastIterations_ = 0;
  // Out of reach, the joints are laid on a straight line towards the target: lengths 1 and 1 with
  // the target 3 away put them at 0, 1 and 2. A ChainLength of 0 also lands here, as its total
  // length is 0, and leaves the position alone.
  if ((t - Positions[0]).sqrMagnitude() >= CompleteLength * CompleteLength) {
    Vector3 d = (t - Positions[0]).normalized();
    for (size_t i = 1; i <= last; ++i) Positions[i] = Positions[i - 1] + d * BonesLength[i - 1];
  } else {
    const float snap = engine::Mathf::Clamp(SnapBackStrength, 0.0f, 1.0f);
    for (size_t i = 0; i < last; ++i) {
      // Positions[i] has already been snapped when joint i + 1 uses it, so a strength of 1
      // rebuilds the whole rest shape outwards from the first joint.
      Positions[i + 1] = Positions[i + 1] + ((Positions[i] + StartDirectionSucc[i]) - Positions[i + 1]) * snap;
    }
    for (int it = 0; it < Iterations; ++it) {
      ++lastIterations_;
      // Backward pass: the tip is put on the target and each joint is drawn to its bone's length
      // from the one after it. Stopping at 1 keeps joint 0 anchored and the unsigned index from
      // wrapping.
      for (size_t i = last; i >= 1; --i) {
        if (i == last) {
          Positions[i] = t;
        } else {
          Positions[i] = Positions[i + 1] + (Positions[i] - Positions[i + 1]).normalized() * BonesLength[i];
        }
      }
      // Forward pass: restores the lengths from the fixed first joint outwards, which may pull the
      // tip off the target again; that remaining gap is what the Delta test measures.
      for (size_t i = 1; i <= last; ++i) {
        Positions[i] = Positions[i - 1] + (Positions[i] - Positions[i - 1]).normalized() * BonesLength[i - 1];
      }
      if ((Positions[last] - t).sqrMagnitude() < Delta * Delta) break;
    }
  }
  if (Pole) ApplyPole();
  WriteBack(r);
}

void SimpleIK::ApplyPole() {
  const Vector3 pole = GetPositionRootSpace(*Pole);
  const size_t last = Positions.size() - 1;
  // Each middle joint is turned about the line through its two neighbours, so its distance to
  // both, and with it the bone lengths, is kept. Joint and pole are projected onto the plane
  // across that line, and the angle between them is the turn.
  for (size_t i = 1; i < last; ++i) {
    const Vector3 base = Positions[i - 1];
    const Vector3 normal = (Positions[i + 1] - base).normalized();
    if (normal.sqrMagnitude() == 0.0f) continue;  // degenerate plane: nothing decides the side
    const Vector3 projPole = pole - normal * Vector3::Dot(pole - base, normal);
    const Vector3 projBone = Positions[i] - normal * Vector3::Dot(Positions[i] - base, normal);
    const Vector3 a = projBone - base, b = projPole - base;
    float angle = 0.0f;
    // With the joint or the pole on the axis there is no angle to measure, so it stays 0. A chain
    // laid straight is therefore not bent by the pole.
    if (std::sqrt(a.sqrMagnitude() * b.sqrMagnitude()) >= 1e-15f) {
      angle = Vector3::Angle(a, b);
      // Angle gives no sign; the cross product against the axis tells which way round the pole
      // lies.
      if (Vector3::Dot(normal, Vector3::Cross(a, b)) < 0.0f) angle = -angle;
    }
    Positions[i] = Quaternion::AngleAxis(angle, normal) * (Positions[i] - base) + base;
  }
}

void SimpleIK::WriteBack(const Quaternion& targetRotation) {
  const size_t last = Bones.size() - 1;
  // Goes from the first bone to the tip, so that a parent's change, which carries its children, is
  // corrected when each child is written in turn.
  for (size_t i = 0; i <= last; ++i) {
    Transform& bone = *Bones[i];
    if (i == last) {
      // The tip takes on the turn the target has made since Init. If the target hasn't turned, the
      // first two factors cancel and, under a root, the bone keeps its rest orientation.
      SetRotationRootSpace(bone, Quaternion::Inverse(targetRotation) * StartRotationTarget *
                                     Quaternion::Inverse(StartRotationBone[i]));
    } else {
      // The other bones get the rotation that takes their rest direction to the solved one,
      // applied on top of the rest orientation.
      SetRotationRootSpace(bone, Quaternion::FromToRotation(StartDirectionSucc[i], Positions[i + 1] - Positions[i]) *
                                     Quaternion::Inverse(StartRotationBone[i]));
    }
    SetPositionRootSpace(bone, Positions[i]);
  }
}

void SimpleIK::Fields(engine::FieldVisitor& v) {
  v("ChainLength", ChainLength);
  v("Target", Target);
  v("Pole", Pole);
  v("Iterations", Iterations);
  v("Delta", Delta);
  v("SnapBackStrength", SnapBackStrength);
}

void SimpleIK::Awake() { Init(); }

void SimpleIK::LateUpdate() { ResolveIK(); }

}  // namespace game
