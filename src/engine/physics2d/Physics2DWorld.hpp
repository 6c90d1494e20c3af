#pragma once
// The 2D physics world: owns the b2World and runs one physics step per engine fixed step.
//
// Create one per run after the Engine and before any physics component wakes; it adds itself to
// the engine's systems and removes itself when destroyed:
//   engine::Engine engine;  engine::Physics2DWorld physics(engine);
// Either may be destroyed first.
//
// Each fixed step, in order:
//  1. transforms whose hasChanged is set push their pose into their bodies: dynamic and static
//     bodies jump there, kinematic bodies move there over the step (so they push what they
//     touch); colliders re-fit when their scale or place on their body changed; layer changes
//     re-filter contacts; then the flags are cleared;
//  2. MovePosition / MoveRotation targets become velocities for this step;
//  3. b2World::Step (contacts are only recorded inside it);
//  4. joints over their break force break;
//  5. bodies that moved in the step (dynamic, or kinematic by velocity) write their pose back
//     to their transforms, parents before children (only the rotation about z changes, the z
//     position is kept), and clear hasChanged so the write is not pushed back next step; a
//     written parent's world pose is cached at once (its children's writes read it);
//  6. the recorded contact events are delivered to the components (ContactBook.hpp).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/physics2d/DrawPose.hpp"
#include "engine/physics2d/Physics2DTypes.hpp"
#include "engine/physics2d/PhysicsLayers.hpp"
#include "engine/physics2d/RaycastHit2D.hpp"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Engine;
class Transform;
class SceneObject;
class Rigidbody2D;
class Collider2D;
class HingeJoint2D;
class ContactBook;
class WorldDestructionListener;

struct Physics2DSettings {
  Vector2 gravity{0.0f, -9.81f};
  int velocityIterations = 8;
  int positionIterations = 3;
  bool allowSleep = true;
};

class Physics2DWorld final : public EngineSystem {
 public:
  explicit Physics2DWorld(Engine& engine, Physics2DSettings settings = {});
  ~Physics2DWorld() override;
  Physics2DWorld(const Physics2DWorld&) = delete;
  Physics2DWorld& operator=(const Physics2DWorld&) = delete;

  /// The world of this run (the last one constructed and still alive), or nullptr.
  static Physics2DWorld* Current();

  Vector2 gravity() const;
  void SetGravity(Vector2 g);

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const { return layers_.Ignored(a, b); }
  const LayerCollisionMatrix& layerMatrix() const { return layers_; }

  // Queries (see Physics2D.hpp for their rules).
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) const;
  RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask) const;
  Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask mask) const;
  Collider2D* OverlapPoint(Vector2 point, LayerMask mask) const;

  /// Pose to draw t at this frame (interpolated when t or an ancestor carries an interpolating
  /// body), see DrawPose.hpp.
  Pose DrawPoseOf(const Transform& t, float fraction) const;

  /// Room for bodies and colliders that instances built ahead of use (pool reserves) add when
  /// they first wake, so that wake allocates nothing here.
  void ExpectBodies(size_t count, bool interpolating);
  void ExpectColliders(size_t count);
  /// Expected colliders that joined (their room is now that of live ones) or went unused: the
  /// expectation counts only instances still waiting, so room is not made twice for one.
  void ForgetExpectedColliders(size_t count);

  uint64_t stepCount() const { return stepCount_; }
  size_t bodyCount() const { return bodies_.size(); }
  size_t touchingPairs() const;
  b2World& b2world() { return *world_; }
  const b2World& b2world() const { return *world_; }

  // EngineSystem
  void FixedStep(float dt) override;
  void EndFrame() override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class HingeJoint2D;
  friend class ContactBook;
  friend class WorldDestructionListener;

  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  /// The collider's layer_ was set: the step compares its object's layer with this copy.
  void NoteColliderLayer(const Collider2D& c);
  void AddJoint(HingeJoint2D* j);
  void RemoveJoint(HingeJoint2D* j);
  /// Keeps breakable_ true to the hinge's break force.
  void UpdateBreakable(HingeJoint2D* j);
  void SetInterpolating(Rigidbody2D* rb, bool on);
  template <class T>
  static void AddIndexed(std::vector<T*>& list, T* item);
  template <class T>
  static void RemoveIndexed(std::vector<T*>& list, T* item);
  /// Hinges waiting for a body try again.
  void RetryPendingJoints();
  /// Delivers contact exits caused by a script action outside the step.
  void DeliverScriptExits();
  b2Body* ground() const { return ground_; }
  ContactBook& contacts() { return *contacts_; }

  void SyncTransformsIn(float dt);
  template <bool fetch>
  void SyncTransformsIn(float dt);
  /// Whether the step's passes fetch the bodies ahead: a few hundred bodies' step data fills the
  /// core's nearest cache, below that fetching only costs its instructions.
  bool FetchAhead() const { return bodies_.size() >= kFetchAheadFrom; }
  static constexpr size_t kFetchAheadFrom = 160;
  void WriteBack();
  template <bool fetch>
  void WriteBack();
  void SortWriteOrder();
  /// A body's world pose written to its transform, in general and for a turn about z only.
  static void WritePose(Transform& t, const Vector3& pos, const Quaternion& q);
  static void WritePlanarPose(Transform& t, const Vector3& pos, float qz, float qw);
  static void MarkChildrenLeftToThem(Transform& t);
  /// Room in the lists that follow the colliders (contact pairs) for what is live and expected.
  void MakeColliderRoom();
  bool LayerAllowed(int layer, LayerMask mask) const { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

  Engine* engine_;
  Physics2DSettings settings_;
  LayerCollisionMatrix layers_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactBook> contacts_;
  std::unique_ptr<WorldDestructionListener> destruction_;
  b2Body* ground_ = nullptr;
  std::vector<Rigidbody2D*> bodies_;
  // The transform sync reads these for every collider each step, so it need not visit the
  // collider itself unless something changed.
  struct WatchedCollider {
    Collider2D* collider;
    SceneObject* object;
    int layer;  // the collider's layer_
  };
  std::vector<WatchedCollider> colliders_;
  std::vector<HingeJoint2D*> joints_;
  std::vector<HingeJoint2D*> breakable_;  // joints_ with a finite break force
  bool jointsWaiting_ = false;            // some hinge in joints_ may lack its Box2D joint
  using InterpolatingMap = std::unordered_map<const Transform*, Rigidbody2D*>;
  InterpolatingMap interpolating_;
  std::vector<InterpolatingMap::node_type> spareInterpolating_;  // nodes kept for the next entries
  size_t expectedBodies_ = 0, expectedColliders_ = 0;
  size_t box2dRoomFor_ = 0;  // colliders the room in Box2D's own buffers was made for
  mutable std::vector<b2Fixture*> castScratch_;  // candidates of a cast (queries never nest)
  std::vector<Rigidbody2D*> writeOrder_;  // bodies_ by depth in the hierarchy
  bool writeOrderStale_ = false;
  std::vector<HingeJoint2D*> brokenJoints_;  // scratch of FixedStep
  uint64_t stepCount_ = 0;
  float lastDt_ = 0.02f;
  float lastInvDt_ = 50.0f;  // of the last step: joints' reaction forces
  bool inStep_ = false;
};

}  // namespace engine
