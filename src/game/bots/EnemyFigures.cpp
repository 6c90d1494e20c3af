/*
 * Builds four enemy bodies and registers each as a template. A constexpr part table describes the
 * jointed body, Build turns it into a Figure with the settings common to all four, and the
 * figure's own builder then hangs coloured shapes on the torso, the head or a Look pivot. That
 * choice of parent decides whether a shape moves with the body part alone or also with the turning
 * face. The shapes carry renderers only, so they add nothing to the physics. Registration must
 * come before a scene asks for one of the names.
 */
#include "game/bots/EnemyFigures.hpp"

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"

namespace game {

using engine::Color;
using engine::SceneObject;
using engine::ShapeKind;
using engine::ShapeRenderer;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Feet are centred under the legs (the walkers turn both ways) and slide easily: with the level's
// friction of 0.8 they mix to about 0.3, which the walk's push overcomes while a standing walker
// still comes to rest.
constexpr float kSlide = 0.12f;

// Pivots are in figure space with the ground at y = 0, and each centre is relative to its own
// pivot: a foot has its middle at 0.12 - 0.04 = 0.08 and is 0.16 high, so its sole lies at 0.
// Parents are listed before their children. The knee limits are mirrored, -60 to 5 on the left and
// -5 to 60 on the right, so each knee bends far one way only.
constexpr FigurePartSpec kWalkerParts[] = {
    {.name = "torso", .size = {0.56f, 0.86f}, .pivot = {0.0f, 0.95f}, .center = {0.0f, 0.36f}, .mass = 2.5f},
    {.name = "head", .parent = "torso", .shape = ShapeKind::Circle, .size = {0.66f, 0.66f}, .pivot = {0.0f, 1.68f},
     .center = {0.0f, 0.26f}, .lowerLimit = -30, .upperLimit = 30, .mass = 0.6f},
    {.name = "leftArm", .parent = "torso", .size = {0.17f, 0.95f}, .pivot = {-0.3f, 1.6f}, .center = {-0.04f, -0.42f},
     .lowerLimit = -120, .upperLimit = 120, .mass = 0.4f, .back = true},
    {.name = "leftUpperLeg", .parent = "torso", .size = {0.22f, 0.5f}, .pivot = {-0.14f, 0.98f},
     .center = {0.0f, -0.22f}, .lowerLimit = -45, .upperLimit = 45, .mass = 1.0f, .back = true},
    {.name = "leftLowerLeg", .parent = "leftUpperLeg", .size = {0.2f, 0.46f}, .pivot = {-0.14f, 0.55f},
     .center = {0.0f, -0.2f}, .lowerLimit = -60, .upperLimit = 5, .mass = 0.7f, .back = true},
    {.name = "leftFoot", .parent = "leftLowerLeg", .size = {0.34f, 0.16f}, .pivot = {-0.14f, 0.12f},
     .center = {0.0f, -0.04f}, .lowerLimit = -20, .upperLimit = 20, .mass = 0.3f, .back = true, .friction = kSlide},
    {.name = "rightUpperLeg", .parent = "torso", .size = {0.22f, 0.5f}, .pivot = {0.14f, 0.98f},
     .center = {0.0f, -0.22f}, .lowerLimit = -45, .upperLimit = 45, .mass = 1.0f},
    {.name = "rightLowerLeg", .parent = "rightUpperLeg", .size = {0.2f, 0.46f}, .pivot = {0.14f, 0.55f},
     .center = {0.0f, -0.2f}, .lowerLimit = -5, .upperLimit = 60, .mass = 0.7f},
    {.name = "rightFoot", .parent = "rightLowerLeg", .size = {0.34f, 0.16f}, .pivot = {0.14f, 0.12f},
     .center = {0.0f, -0.04f}, .lowerLimit = -20, .upperLimit = 20, .mass = 0.3f, .friction = kSlide},
    {.name = "rightArm", .parent = "torso", .size = {0.17f, 0.95f}, .pivot = {0.3f, 1.6f}, .center = {0.04f, -0.42f},
     .lowerLimit = -120, .upperLimit = 120, .mass = 0.4f},
};

// Arms hang at rest (angle 0) and swing freely about the shoulder, so a wind-up pose can lift
// them over the head.
constexpr FigurePartSpec kGolemParts[] = {
    {.name = "torso", .size = {1.3f, 1.3f}, .pivot = {0.0f, 1.1f}, .center = {0.0f, 0.55f}, .mass = 6.0f},
    {.name = "head", .parent = "torso", .shape = ShapeKind::Circle, .size = {0.6f, 0.6f}, .pivot = {0.0f, 2.3f},
     .center = {0.0f, 0.2f}, .lowerLimit = -20, .upperLimit = 20, .mass = 0.8f},
    {.name = "leftArm", .parent = "torso", .size = {0.5f, 1.35f}, .pivot = {-0.72f, 2.05f},
     .center = {-0.05f, -0.55f}, .lowerLimit = -179, .upperLimit = 179, .mass = 1.5f, .back = true},
    {.name = "leftUpperLeg", .parent = "torso", .size = {0.44f, 0.55f}, .pivot = {-0.32f, 1.05f},
     .center = {0.0f, -0.22f}, .lowerLimit = -30, .upperLimit = 30, .mass = 1.5f, .back = true},
    {.name = "leftLowerLeg", .parent = "leftUpperLeg", .size = {0.42f, 0.5f}, .pivot = {-0.32f, 0.6f},
     .center = {0.0f, -0.2f}, .lowerLimit = -40, .upperLimit = 5, .mass = 1.0f, .back = true},
    {.name = "leftFoot", .parent = "leftLowerLeg", .size = {0.56f, 0.22f}, .pivot = {-0.32f, 0.15f},
     .center = {0.0f, -0.04f}, .lowerLimit = -15, .upperLimit = 15, .mass = 0.5f, .back = true, .friction = kSlide},
    {.name = "rightUpperLeg", .parent = "torso", .size = {0.44f, 0.55f}, .pivot = {0.32f, 1.05f},
     .center = {0.0f, -0.22f}, .lowerLimit = -30, .upperLimit = 30, .mass = 1.5f},
    {.name = "rightLowerLeg", .parent = "rightUpperLeg", .size = {0.42f, 0.5f}, .pivot = {0.32f, 0.6f},
     .center = {0.0f, -0.2f}, .lowerLimit = -5, .upperLimit = 40, .mass = 1.0f},
    {.name = "rightFoot", .parent = "rightLowerLeg", .size = {0.56f, 0.22f}, .pivot = {0.32f, 0.15f},
     .center = {0.0f, -0.04f}, .lowerLimit = -15, .upperLimit = 15, .mass = 0.5f, .friction = kSlide},
    {.name = "rightArm", .parent = "torso", .size = {0.5f, 1.35f}, .pivot = {0.72f, 2.05f}, .center = {0.05f, -0.55f},
     .lowerLimit = -179, .upperLimit = 179, .mass = 1.5f},
};

// The arms have two pieces, so a pose can set upper arm and forearm separately. A joint lies where
// the parent piece ends: the upper arm's middle is at 2.0 - 0.2 = 1.8 and half its height is 0.24,
// which puts its lower end at 1.56, the forearm's pivot. Changing one of these without the other
// opens the elbow.
constexpr FigurePartSpec kDoctorParts[] = {
    {.name = "torso", .size = {0.44f, 1.0f}, .pivot = {0.0f, 1.25f}, .center = {0.0f, 0.45f}, .mass = 2.0f},
    {.name = "head", .parent = "torso", .shape = ShapeKind::Circle, .size = {0.46f, 0.46f}, .pivot = {0.0f, 2.15f},
     .center = {0.0f, 0.22f}, .lowerLimit = -30, .upperLimit = 30, .mass = 0.5f},
    {.name = "leftUpperArm", .parent = "torso", .size = {0.15f, 0.48f}, .pivot = {-0.3f, 2.0f},
     .center = {0.0f, -0.2f}, .lowerLimit = -179, .upperLimit = 179, .mass = 0.35f, .back = true},
    {.name = "leftForearm", .parent = "leftUpperArm", .size = {0.13f, 0.46f}, .pivot = {-0.3f, 1.56f},
     .center = {0.0f, -0.19f}, .lowerLimit = -150, .upperLimit = 150, .mass = 0.3f, .back = true},
    {.name = "leftUpperLeg", .parent = "torso", .size = {0.17f, 0.62f}, .pivot = {-0.08f, 1.28f},
     .center = {0.0f, -0.28f}, .lowerLimit = -40, .upperLimit = 40, .mass = 1.0f, .back = true},
    {.name = "leftLowerLeg", .parent = "leftUpperLeg", .size = {0.15f, 0.62f}, .pivot = {-0.08f, 0.7f},
     .center = {0.0f, -0.28f}, .lowerLimit = -60, .upperLimit = 5, .mass = 0.7f, .back = true},
    {.name = "leftFoot", .parent = "leftLowerLeg", .size = {0.3f, 0.14f}, .pivot = {-0.08f, 0.1f},
     .center = {0.0f, -0.03f}, .lowerLimit = -20, .upperLimit = 20, .mass = 0.3f, .back = true, .friction = kSlide},
    {.name = "rightUpperLeg", .parent = "torso", .size = {0.17f, 0.62f}, .pivot = {0.08f, 1.28f},
     .center = {0.0f, -0.28f}, .lowerLimit = -40, .upperLimit = 40, .mass = 1.0f},
    {.name = "rightLowerLeg", .parent = "rightUpperLeg", .size = {0.15f, 0.62f}, .pivot = {0.08f, 0.7f},
     .center = {0.0f, -0.28f}, .lowerLimit = -5, .upperLimit = 60, .mass = 0.7f},
    {.name = "rightFoot", .parent = "rightLowerLeg", .size = {0.3f, 0.14f}, .pivot = {0.08f, 0.1f},
     .center = {0.0f, -0.03f}, .lowerLimit = -20, .upperLimit = 20, .mass = 0.3f, .friction = kSlide},
    {.name = "rightUpperArm", .parent = "torso", .size = {0.15f, 0.48f}, .pivot = {0.3f, 2.0f},
     .center = {0.0f, -0.2f}, .lowerLimit = -179, .upperLimit = 179, .mass = 0.35f},
    {.name = "rightForearm", .parent = "rightUpperArm", .size = {0.13f, 0.46f}, .pivot = {0.3f, 1.56f},
     .center = {0.0f, -0.19f}, .lowerLimit = -150, .upperLimit = 150, .mass = 0.3f},
};

// Figure space of the flyer: its body's centre at the origin.
constexpr FigurePartSpec kFlyerParts[] = {
    {.name = "torso", .shape = ShapeKind::Circle, .size = {0.8f, 0.8f}, .pivot = {0.0f, 0.0f}, .mass = 1.0f},
    {.name = "head", .parent = "torso", .shape = ShapeKind::Circle, .size = {0.42f, 0.42f}, .pivot = {0.0f, 0.3f},
     .center = {0.0f, 0.2f}, .lowerLimit = -25, .upperLimit = 25, .mass = 0.25f},
};

// Deferred, so that the caller can still set fields through the returned pointer before the
// component wakes.
template <class T>
T* Attach(SceneObject* o) {
  return static_cast<T*>(o->AttachDeferred(std::make_unique<T>()));
}

// Makes a bare decoration. Its position is relative to the parent, so it follows that body part,
// and it gets no collider or body here.
SceneObject* Piece(engine::Scene& scene, Transform* parent, const char* name, Vector3 at) {
  SceneObject* o = scene.CreateObject(name, parent);
  o->layer = figure_layers::kEnemy;
  o->transform().SetLocalPosition(at);
  return o;
}

ShapeRenderer* Shape(SceneObject* o, ShapeKind kind, Color color, int order) {
  auto* r = Attach<ShapeRenderer>(o);
  r->shape = kind;
  r->color = color;
  r->sortingOrder = order;
  return r;
}

void Disc(engine::Scene& scene, Transform* parent, const char* name, Vector3 at, float radius, Color color, int order) {
  Shape(Piece(scene, parent, name, at), ShapeKind::Circle, color, order)->radius = radius;
}

// The points are relative to the piece and are joined in the order given, so they have to run
// round the shape without crossing. The default outline has alpha 0, which stands for no outline.
void Poly(engine::Scene& scene, Transform* parent, const char* name, Vector3 at, std::initializer_list<Vector2> points,
          Color color, int order, Color outline = Color(0, 0, 0, 0)) {
  ShapeRenderer* r = Shape(Piece(scene, parent, name, at), ShapeKind::Polygon, color, order);
  r->points.assign(points);
  if (outline.a > 0.0f) {
    r->outlineColor = outline;
    r->outlineWidth = 0.02f;
  }
}

/// The turning face: a pivot at `at` under `parent`; its children sit in front of it (z < 0).
Transform* Look(engine::Scene& scene, Transform* parent, Vector3 at) {
  // Starts unrotated, with the face towards the viewer. If BotWalker::LookToDir turns such a pivot
  // for a walk along (1, 0) with invertLookDir set, its forward axis points along (-1, 0, 1), so a
  // piece at z = -0.3 moves about 0.21 towards the walking side.
  return &Piece(scene, parent, "Look", at)->transform();
}

// None of the figures gets a bow, and their arms come from the part table where it lists them. The
// health bar's place is passed in because it depends on the height of the finished figure,
// ornaments included.
Figure Build(engine::Scene& scene, Transform* parent, const char* name, Color tint,
             std::span<const FigurePartSpec> parts, Vector2 healthBar) {
  return BuildFigure(scene, parent,
                     {.name = name, .tint = tint, .layer = figure_layers::kEnemy, .bow = false, .parts = parts,
                      .arms = false, .healthBarAnchor = healthBar});
}

SceneObject* BuildWalker(engine::Scene& scene, Transform* parent) {
  // The bar at 2.75 clears the horns, whose tips are at 1.68 + 0.9 = 2.58.
  const Figure f = Build(scene, parent, kWalkerFigureTemplate, Color::FromHex(0x2F4A2A), kWalkerParts, {0.0f, 2.75f});
  Transform* head = &f.head->transform();
  const Color horn = Color::FromHex(0xD9CFA8);
  // The horns hang on the head itself, so they tilt with it but stay put when the face turns.
  // Their lower corners lie inside the head's disc, radius 0.33 about (0, 0.26), which leaves no
  // gap.
  Poly(scene, head, "HornLeft", {0, 0, 0}, {{-0.2f, 0.48f}, {-0.5f, 0.9f}, {-0.08f, 0.55f}}, horn, 12);
  Poly(scene, head, "HornRight", {0, 0, 0}, {{0.2f, 0.48f}, {0.5f, 0.9f}, {0.08f, 0.55f}}, horn, 12);
  Transform* look = Look(scene, head, {0.0f, 0.3f, 0.0f});
  Disc(scene, look, "EyeLeft", {-0.13f, 0.02f, -0.3f}, 0.085f, Color::FromHex(0xF5E663), 14);
  Disc(scene, look, "EyeRight", {0.13f, 0.02f, -0.3f}, 0.085f, Color::FromHex(0xF5E663), 14);
  Poly(scene, look, "Jaw", {0.0f, -0.16f, -0.3f}, {{-0.18f, 0.0f}, {0.18f, 0.0f}, {0.12f, -0.08f}, {-0.12f, -0.08f}},
       Color::FromHex(0x1A2A17), 14);
  return f.root;
}

SceneObject* BuildGolem(engine::Scene& scene, Transform* parent) {
  const Color stone = Color::FromHex(0x6A645C), dark = Color::FromHex(0x3E3A35);
  const Figure f = Build(scene, parent, kGolemFigureTemplate, stone, kGolemParts, {0.0f, 3.3f});
  Transform* torso = &f.torso->transform();
  // The shoulder stones are fixed to the torso at height 1.1 + 0.95 = 2.05, almost exactly on the
  // arm pivots at (-0.72, 2.05) and (0.72, 2.05). They stay over the joints while the arms swing.
  Poly(scene, torso, "ShoulderLeft", {-0.7f, 0.95f, 0}, {{-0.35f, -0.2f}, {-0.2f, 0.3f}, {0.25f, 0.35f}, {0.35f, -0.1f}},
       stone, 14, dark);
  Poly(scene, torso, "ShoulderRight", {0.7f, 0.95f, 0}, {{0.35f, -0.2f}, {0.2f, 0.3f}, {-0.25f, 0.35f}, {-0.35f, -0.1f}},
       stone, 14, dark);
  // The points go down one edge of the crack and back up the other; in another order the edges
  // would cross. Order 13 keeps it below the shoulder stones at 14.
  Poly(scene, torso, "Crack", {0.0f, 0.6f, 0}, {{-0.2f, 0.3f}, {0.05f, 0.0f}, {-0.1f, -0.2f}, {0.12f, -0.45f},
                                                 {-0.02f, -0.2f}, {0.12f, 0.0f}},
       Color::FromHex(0xFF8A2B), 13);
  Transform* look = Look(scene, &f.head->transform(), {0.0f, 0.2f, 0.0f});
  Disc(scene, look, "EyeLeft", {-0.12f, 0.03f, -0.3f}, 0.07f, Color::FromHex(0xFFB347), 14);
  Disc(scene, look, "EyeRight", {0.12f, 0.03f, -0.3f}, 0.07f, Color::FromHex(0xFFB347), 14);
  return f.root;
}

SceneObject* BuildDoctor(engine::Scene& scene, Transform* parent) {
  const Color coat = Color::FromHex(0x23232B), black = Color::FromHex(0x111114);
  // The bar sits just above the hat, whose top is at 2.15 + 0.46 + 0.42 = 3.03.
  const Figure f = Build(scene, parent, kDoctorFigureTemplate, Color::FromHex(0x2E2B36), kDoctorParts, {0.0f, 3.1f});
  Transform* torso = &f.torso->transform();
  // Hung on the torso, the coat runs from 1.25 + 0.9 = 2.15 down to 0.5, past the knees at 0.7,
  // and does not swing with the legs.
  Poly(scene, torso, "Coat", {0, 0, 0}, {{-0.2f, 0.9f}, {0.2f, 0.9f}, {0.42f, -0.75f}, {-0.42f, -0.75f}}, coat, 13,
       black);
  Transform* head = &f.head->transform();
  // Brim and crown overlap, the brim ending at 0.48 and the crown starting at 0.46, so no slit
  // shows between them. Both hang on the head, not on the pivot, and keep their width as the face
  // turns.
  Poly(scene, head, "HatBrim", {0.0f, 0.4f, 0}, {{-0.55f, 0.0f}, {0.55f, 0.0f}, {0.5f, 0.08f}, {-0.5f, 0.08f}}, black,
       14);
  Poly(scene, head, "HatCrown", {0.0f, 0.46f, 0}, {{-0.24f, 0.0f}, {0.24f, 0.0f}, {0.2f, 0.42f}, {-0.2f, 0.42f}}, black,
       14);
  Transform* look = Look(scene, head, {0.0f, 0.2f, 0.0f});
  Disc(scene, look, "LensLeft", {-0.1f, 0.05f, -0.25f}, 0.07f, Color::FromHex(0xE23D3D), 14);
  Disc(scene, look, "LensRight", {0.1f, 0.05f, -0.25f}, 0.07f, Color::FromHex(0xE23D3D), 14);
  // The beak stands out of the face towards the viewer: edge-on while the doctor faces the
  // front, it swings out to the side it turns to.
  SceneObject* beak = Piece(scene, look, "Beak", {0.0f, -0.06f, -0.2f});
  // The quarter turn about Y lays the polygon's x axis along -z: the tip, 0.75 out, ends at z =
  // -0.2 - 0.75 = -0.95 from the pivot. A look turned by 45 degrees then shows it about 0.67 to
  // the side.
  beak->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  ShapeRenderer* b = Shape(beak, ShapeKind::Polygon, Color::FromHex(0xE8DCC0), 14);
  b->points = {{0.0f, 0.1f}, {0.75f, -0.22f}, {0.0f, -0.14f}};
  b->outlineColor = Color::FromHex(0x5A5040);
  b->outlineWidth = 0.02f;
  return f.root;
}

SceneObject* BuildFlyer(engine::Scene& scene, Transform* parent) {
  const Figure f = Build(scene, parent, kFlyerFigureTemplate, Color::FromHex(0x4B2E5E), kFlyerParts, {0.0f, 0.95f});
  // Runs after Build, when the bodies exist, and covers the head as well as the torso: a head left
  // with its weight would pull the torso down through the joint.
  for (engine::Rigidbody2D* b : f.root->GetComponentsInChildren<engine::Rigidbody2D>())
    b->SetGravityScale(0.0f);
  // The pivot is at the body's centre, so wings, eyes and sting all turn with the look. The wings
  // lie slightly behind it at z = 0.05 and the eyes in front at -0.3, so in a turn the eyes swing
  // to the side faced while the wings shift a little the other way.
  Transform* look = Look(scene, &f.torso->transform(), {0.0f, 0.0f, 0.0f});
  const Color wing = Color(0.55f, 0.38f, 0.68f, 0.9f), rim = Color::FromHex(0x2A1838);
  Poly(scene, look, "WingLeft", {-0.3f, 0.1f, 0.05f},
       {{0.0f, 0.0f}, {-0.55f, 0.55f}, {-1.1f, 0.35f}, {-0.85f, 0.05f}, {-1.0f, -0.2f}, {-0.45f, -0.15f}}, wing, 10, rim);
  Poly(scene, look, "WingRight", {0.3f, 0.1f, 0.05f},
       {{0.0f, 0.0f}, {0.55f, 0.55f}, {1.1f, 0.35f}, {0.85f, 0.05f}, {1.0f, -0.2f}, {0.45f, -0.15f}}, wing, 10, rim);
  Disc(scene, look, "EyeLeft", {-0.09f, 0.5f, -0.3f}, 0.06f, Color::FromHex(0x8CF2FF), 14);
  Disc(scene, look, "EyeRight", {0.09f, 0.5f, -0.3f}, 0.06f, Color::FromHex(0x8CF2FF), 14);
  Poly(scene, look, "Sting", {0.0f, -0.35f, -0.1f}, {{-0.12f, 0.0f}, {0.12f, 0.0f}, {0.0f, -0.35f}},
       Color::FromHex(0xC9A227), 13);
  return f.root;
}

}  // namespace

// Each entry pairs a template name with a plain function, so a further figure needs a part table,
// a builder and one line here.
void RegisterEnemyFigureTemplates() {
  using Builder = SceneObject* (*)(engine::Scene&, Transform*);
  static const std::pair<const char*, Builder> kinds[] = {
      {kWalkerFigureTemplate, BuildWalker},
      {kGolemFigureTemplate, BuildGolem},
      {kDoctorFigureTemplate, BuildDoctor},
      {kFlyerFigureTemplate, BuildFlyer},
  };
  // Not a structured binding: clang 14 cannot capture one.
  for (const auto& kind : kinds) {
    // Copied out so that the stored lambda holds the function pointer itself, not a reference to
    // the loop's entry.
    const Builder build = kind.second;
    engine::Templates::Register(kind.first, [build](engine::Scene& scene, Transform* p, std::string&) {
      return build(scene, p);
    });
  }
}

}  // namespace game
