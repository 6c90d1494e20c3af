#pragma once
// Builds a stick figure ragdoll from one table of parts: bodies, colliders, hinges with limits,
// balancers that keep it standing, capsule/circle drawing, two IK arm chains, a bow under an aim
// pivot, the points an archer moves the hands between, a head that can look about, and a
// health-bar anchor.
//
// Figure space: the root's origin is between the feet on the ground, x forward, y up; the
// figure is about 2.6 units tall. Each part's object sits at its joint (hinge anchor (0, 0)).
// A left-facing figure is the mirror image, built unrotated (bodies and hinges take no
// mirrored frames): its forward is -x.
//
// The aim pivot's up axis is the aim. Along it, in order: the string hand and the nock, the
// pivot (at the shoulder), the bow standing across the aim with its string towards the archer,
// and the nocked arrow's tip just past the bow. The pivot starts aimed forward.
// The front arm holds the bow and the back arm draws the string; each hand's solver reaches for
// a hand target under the torso, which an archer moves onto a grip or a rest point
// (RigArcher wires those roles into an AvatarArcher).
// The body parts hang below "torso" (a direct child of the root), so the ragdoll's
// registration walk finds them all; arm bones, the aim pivot and the anchor carry no body.
//
// Components are attached deferred: inside a template build Instantiate wakes them; BuildFigure
// callers outside a template call root->Awaken() after placing the root (SpawnFigure does both).
#include <span>
#include <string>

#include "engine/core/Vector.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/combat/FigureLayers.hpp"

namespace engine {
class HingeJoint2D;
class Rigidbody2D;
class Scene;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class Rigidbody2DBalance;
class SimpleIK;

/// One body part: a row of the figure table.
struct FigurePartSpec {
  const char* name = "";
  /// Part this one hangs from (and is hinged to); nullptr: the figure root, no hinge.
  const char* parent = nullptr;
  engine::ShapeKind shape = engine::ShapeKind::Capsule;  // Capsule or Circle
  /// Extents in x and y; the longer one is the capsule's axis; a circle uses x as diameter.
  engine::Vector2 size{};
  /// The joint point, figure space.
  engine::Vector2 pivot{};
  /// Centre of the shape relative to the pivot.
  engine::Vector2 center{};
  /// Hinge limits, degrees, of this part relative to its parent (CCW positive).
  float lowerLimit = 0.0f, upperLimit = 0.0f;
  float mass = 1.0f;
  bool balanced = true;
  float restingAngle = 0.0f;
  float balanceForce = 75.0f;
  /// Drawn behind the torso (darker shade) or in front of it.
  bool back = false;
  float friction = 0.6f;
};

/// A visual arm bone: no body; solved by SimpleIK on the chain's last bone.
struct FigureBoneSpec {
  const char* name = "";
  const char* parent = nullptr;  // a body part or another bone
  /// Start of the first bone, figure space (later bones start where their parent ends).
  engine::Vector2 start{};
  /// Rest direction in degrees (CCW from +x) and length; a length of 0 makes a round hand.
  float angle = 0.0f, length = 0.0f;
  float width = 0.15f;
  bool back = false;
};

std::span<const FigurePartSpec> FigurePartTable();
std::span<const FigureBoneSpec> FigureArmTable();

struct FigureOptions {
  std::string name = "figure";
  /// Fill colour of the figure; limbs behind the torso are drawn a shade darker.
  engine::Color tint = engine::Color::FromHex(0x24272E);
  int layer = figure_layers::kPlayer;
  /// The first sorting order used; the figure takes this and the next few.
  int sortingOrder = 10;
  /// Mirrors the figure so it faces -x (enemies stand to the player's right).
  bool faceLeft = false;
  /// Without a bow (and aim pivot) the hands hang at their rest points.
  bool bow = true;
  /// Another body table (the enemy kinds' own builds); empty: the archer's.
  std::span<const FigurePartSpec> parts = {};
  /// The IK arm bones, their hand points and the head's look pivot; off for figures whose arms
  /// are body parts of their table (build those without a bow too).
  bool arms = true;
  engine::Vector2 healthBarAnchor{0.0f, 2.7f};
};

struct Figure {
  engine::SceneObject* root = nullptr;
  engine::Rigidbody2D* torso = nullptr;
  engine::Rigidbody2D* head = nullptr;
  bool faceLeft = false;
  /// These four are null on a figure built without a bow.
  engine::Transform* aimPivot = nullptr;
  engine::Transform* arrowRest = nullptr;  ///< where a nocked arrow's tip sits
  engine::Transform* bowGrip = nullptr;
  engine::Transform* stringGrip = nullptr;
  engine::Transform* healthBarAnchor = nullptr;
  /// What each hand's solver reaches for, and where it rests (children of the torso).
  engine::Transform* bowHandTarget = nullptr;
  engine::Transform* stringHandTarget = nullptr;
  engine::Transform* bowHandRest = nullptr;
  engine::Transform* stringHandRest = nullptr;
  /// The head's look pivot: its forward axis is where the face looks.
  engine::Transform* headLook = nullptr;
  SimpleIK* bowHandIK = nullptr;    ///< front arm
  SimpleIK* stringHandIK = nullptr;  ///< back arm
};

/// Builds the figure under parent at its origin, components not yet awake.
Figure BuildFigure(engine::Scene& scene, engine::Transform* parent, const FigureOptions& options);
/// Builds it at a world position in the active scene and wakes it.
Figure SpawnFigure(engine::Vector2 position, const FigureOptions& options);

class AvatarArcher;
/// Points the archer's bow, arrow, hand, grip, rest and head fields at the figure's parts.
/// The archer crosses its hands when the aim turns past its torso's right axis, which is the
/// back of a left-facing figure: there the front arm plays the archer's left hand.
void RigArcher(const Figure& figure, AvatarArcher& archer);

inline constexpr const char* kPlayerFigureTemplate = "figure_player";
inline constexpr const char* kEnemyFigureTemplate = "figure_enemy";
/// "figure_player" (player layer, blue tint) and "figure_enemy" (enemy layer, dark red, no bow).
void RegisterFigureTemplates();

}  // namespace game
