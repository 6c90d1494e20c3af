#include "game/combat/FigureBuilder.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics2d/CapsuleCollider2D.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/physics2d/HingeJoint2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/BowString.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"
#include "game/combat/SimpleIK.hpp"

namespace game {

using engine::Color;
using engine::SceneObject;
using engine::ShapeKind;
using engine::ShapeRenderer;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Masses in kg. Every part is balanced upright with the default strength (k = 1 at the 0.02 s
// step), so the standing figure is set exactly upright every step and cannot topple; the
// limits only matter once the balancers are off. Knees bend backwards (negative), hips swing
// forwards (positive). The back leg stands a little behind the front one.
constexpr FigurePartSpec kParts[] = {
    {.name = "torso", .parent = nullptr, .size = {0.36f, 0.92f}, .pivot = {0.0f, 1.26f}, .center = {0.0f, 0.42f},
     .mass = 2.0f},
    {.name = "head", .parent = "torso", .shape = ShapeKind::Circle, .size = {0.5f, 0.5f}, .pivot = {0.0f, 2.12f},
     .center = {0.02f, 0.25f}, .lowerLimit = -30, .upperLimit = 30, .mass = 0.6f},
    {.name = "leftUpperLeg", .parent = "torso", .size = {0.2f, 0.66f}, .pivot = {-0.05f, 1.3f},
     .center = {0.0f, -0.3f}, .lowerLimit = -45, .upperLimit = 100, .mass = 1.0f, .back = true},
    {.name = "leftLowerLeg", .parent = "leftUpperLeg", .size = {0.18f, 0.64f}, .pivot = {-0.05f, 0.7f},
     .center = {0.0f, -0.29f}, .lowerLimit = -110, .upperLimit = 2, .mass = 0.7f, .back = true},
    {.name = "leftFoot", .parent = "leftLowerLeg", .size = {0.36f, 0.16f}, .pivot = {-0.05f, 0.12f},
     .center = {0.07f, -0.04f}, .lowerLimit = -30, .upperLimit = 30, .mass = 0.3f, .back = true, .friction = 1.0f},
    {.name = "rightUpperLeg", .parent = "torso", .size = {0.2f, 0.66f}, .pivot = {0.05f, 1.3f},
     .center = {0.0f, -0.3f}, .lowerLimit = -45, .upperLimit = 100, .mass = 1.0f},
    {.name = "rightLowerLeg", .parent = "rightUpperLeg", .size = {0.18f, 0.64f}, .pivot = {0.05f, 0.7f},
     .center = {0.0f, -0.29f}, .lowerLimit = -110, .upperLimit = 2, .mass = 0.7f},
    {.name = "rightFoot", .parent = "rightLowerLeg", .size = {0.36f, 0.16f}, .pivot = {0.05f, 0.12f},
     .center = {0.07f, -0.04f}, .lowerLimit = -30, .upperLimit = 30, .mass = 0.3f, .friction = 1.0f},
};

// The string arm (behind the torso) and the bow arm (in front); each chain is upper arm,
// forearm, hand, solved by SimpleIK on the hand. The rest bends set which way each elbow
// folds: the string arm's elbow drops, the bow arm stays nearly straight.
constexpr FigureBoneSpec kArms[] = {
    {.name = "leftUpperArm", .parent = "torso", .start = {0.02f, 1.98f}, .angle = -75, .length = 0.42f,
     .width = 0.15f, .back = true},
    {.name = "leftForearm", .parent = "leftUpperArm", .angle = 40, .length = 0.4f, .width = 0.13f, .back = true},
    {.name = "leftHand", .parent = "leftForearm", .width = 0.16f, .back = true},
    {.name = "rightUpperArm", .parent = "torso", .start = {0.02f, 1.98f}, .angle = -35, .length = 0.42f,
     .width = 0.15f},
    {.name = "rightForearm", .parent = "rightUpperArm", .angle = -5, .length = 0.4f, .width = 0.13f},
    {.name = "rightHand", .parent = "rightForearm", .width = 0.16f},
};

// Along the aim (the pivot's up axis), from the pivot at the shoulder: the nocked arrow's tip,
// the bow's tips line and the string hand behind the pivot, where the drawn string meets the
// arrow's nock (the arrow is about 1 unit from tip to nock).
constexpr Vector2 kAimPivot{0.02f, 1.96f};
constexpr float kArrowTipDistance = 0.8f;
constexpr float kBowDistance = 0.42f;
constexpr float kNockDistance = -0.2f;
// Hands at rest, figure space: the bow hand hangs where the grip is once the bow points down,
// the string hand by the hip.
constexpr Vector2 kBowHandRest{0.02f, 1.37f};
constexpr Vector2 kStringHandRest{-0.08f, 1.32f};
// The face: an eye a little above the look axis, on the head's rim.
constexpr Vector2 kEye{0.13f, 0.07f};
constexpr float kEyeRadius = 0.055f;
// The head looks one unit along the line from its middle to the bow grip, lifted by the offset:
// that grip sits below the head for level aims, so without the lift the head would look down.
constexpr float kAimLookDistance = -1.0f;
constexpr Vector3 kAimLookOffset{0.0f, 0.5f, 0.0f};

const FigureBoneSpec* FindBone(std::string_view name) {
  for (const FigureBoneSpec& b : kArms)
    if (name == b.name) return &b;
  return nullptr;
}

template <class T>
T* Attach(SceneObject* o) {
  return static_cast<T*>(o->AttachDeferred(std::make_unique<T>()));
}

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Vector3 At(Vector2 p) { return {p.x, p.y, 0.0f}; }

/// The local position of a figure-space point under a part (parts are built unrotated).
Vector3 LocalTo(const Transform& parent, const Transform& figureRoot, Vector2 figurePoint) {
  return parent.InverseTransformPoint(figureRoot.TransformPoint(At(figurePoint)));
}

ShapeRenderer* Draw(SceneObject* o, ShapeKind kind, Vector2 size, Vector2 center, Color c, int order) {
  auto* r = Attach<ShapeRenderer>(o);
  r->shape = kind;
  r->offset = center;
  r->color = c;
  r->sortingOrder = order;
  if (kind == ShapeKind::Circle) {
    r->radius = size.x * 0.5f;
  } else {
    r->size = size;
    r->direction = size.x > size.y ? engine::CapsuleDirection::Horizontal : engine::CapsuleDirection::Vertical;
  }
  return r;
}

SceneObject* MakeChild(engine::Scene& scene, const char* name, Transform* parent, int layer) {
  SceneObject* o = scene.CreateObject(name, parent);
  o->layer = layer;
  return o;
}

constexpr float kBowHalf = 0.62f, kBowBulge = 0.2f, kBowThick = 0.06f;
constexpr float kBowGrip = kBowBulge - kBowThick * 0.5f;  // middle of the wood
constexpr float kStringWidth = 0.022f;

/// A bow in its object's space: the limbs run along x through the origin, the wood bulging
/// towards +y (the aim), the string drawn back from both tips to the nock at (0, nockY) until
/// its BowString is given a grip. sx mirrors which half of the string is which, so a mirrored
/// figure's parts mirror by name.
BowString* DrawBow(engine::Scene& scene, Transform* bow, int layer, int order, float nockY, float sx) {
  auto* limb = Attach<ShapeRenderer>(&bow->gameObject());
  limb->shape = ShapeKind::Polygon;
  limb->color = Color::FromHex(0x6B4226);
  limb->sortingOrder = order;
  constexpr int kSteps = 12;
  for (int i = 0; i <= kSteps; ++i) {  // outer arc, one tip to the other
    float t = -1.0f + 2.0f * static_cast<float>(i) / kSteps;
    limb->points.push_back({kBowHalf * t, kBowBulge * (1.0f - t * t)});
  }
  for (int i = kSteps; i >= 0; --i) {  // inner arc, back again
    float t = -1.0f + 2.0f * static_cast<float>(i) / kSteps;
    limb->points.push_back({(kBowHalf - 0.02f) * t, (kBowBulge - kBowThick) * (1.0f - t * t) - 0.01f});
  }
  auto* string = Attach<BowString>(&bow->gameObject());
  string->width = kStringWidth;
  string->tipA = {-sx * (kBowHalf - 0.01f), 0.0f};
  string->tipB = {sx * (kBowHalf - 0.01f), 0.0f};
  for (bool a : {true, false}) {
    auto* r = Attach<ShapeRenderer>(MakeChild(scene, a ? "bowStringA" : "bowStringB", bow, layer));
    BowString::SetSegment(*r, a ? string->tipA : string->tipB, {0.0f, nockY}, kStringWidth);
    r->color = Color::FromHex(0xE8E2D0);
    r->sortingOrder = order;
    (a ? string->halfA : string->halfB) = r;
  }
  return string;
}

Transform* MakePoint(engine::Scene& scene, const char* name, Transform* parent, int layer, Vector3 localPos) {
  Transform* t = &MakeChild(scene, name, parent, layer)->transform();
  t->SetLocalPosition(localPos);
  return t;
}

/// The aim pivot at pivotLocal under the torso, aimed forward, with the bow, its grips and the
/// nocked arrow's rest; fills those fields of f.
BowString* BuildBow(engine::Scene& scene, Figure& f, Transform& torso, Vector3 pivotLocal, float sx, int layer,
                    int order) {
  f.aimPivot = MakePoint(scene, "aimPivot", &torso, layer, pivotLocal);
  f.aimPivot->SetLocalEulerAngles({0.0f, 0.0f, -90.0f * sx});
  // The bow is symmetric about the aim, so a mirrored figure needs no mirrored bow.
  Transform* bow = MakePoint(scene, "bow", f.aimPivot, layer, {0.0f, kBowDistance, 0.0f});
  BowString* string = DrawBow(scene, bow, layer, order, kNockDistance - kBowDistance, sx);
  f.bowGrip = MakePoint(scene, "bowGrip", bow, layer, {0.0f, kBowGrip, 0.0f});
  f.stringGrip = MakePoint(scene, "stringGrip", f.aimPivot, layer, {0.0f, kNockDistance, 0.0f});
  f.arrowRest = MakePoint(scene, "arrowRest", f.aimPivot, layer, {0.0f, kArrowTipDistance, 0.0f});
  return string;
}

/// The head's look pivot at centreLocal under the head, looking forward. Its forward axis is the
/// look; the face under it is turned back into the drawing plane, so it lies flat whichever way
/// the head looks (looking backwards mirrors it).
Transform* BuildLookPivot(engine::Scene& scene, Transform& head, Vector3 centreLocal, float sx, int layer, int order) {
  Transform* look = MakePoint(scene, "headLook", &head, layer, centreLocal);
  look->SetRotation(engine::Quaternion::LookRotation({sx, 0.0f, 0.0f}, Vector3::up()));
  Transform* face = MakePoint(scene, "face", look, layer, {});
  face->SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
  Draw(&face->gameObject(), ShapeKind::Circle, {2.0f * kEyeRadius, 2.0f * kEyeRadius}, kEye,
       Color::FromHex(0xF2E6D8), order);
  return look;
}

}  // namespace

std::span<const FigurePartSpec> FigurePartTable() { return kParts; }
std::span<const FigureBoneSpec> FigureArmTable() { return kArms; }

Figure BuildFigure(engine::Scene& scene, Transform* parent, const FigureOptions& options) {
  // Mirroring negates x of every table point, turns bone directions a -> 180 - a and swaps and
  // negates hinge limits (a knee still bends backwards).
  const float sx = options.faceLeft ? -1.0f : 1.0f;
  auto mirror = [sx](Vector2 p) { return Vector2{sx * p.x, p.y}; };
  Figure f;
  f.faceLeft = options.faceLeft;
  f.root = scene.CreateObject(options.name, parent);
  f.root->layer = options.layer;
  Transform& root = f.root->transform();
  const int front = options.sortingOrder + 4, body = options.sortingOrder + 2, back = options.sortingOrder;
  const Color backTint = Shade(options.tint, 0.72f);

  std::map<std::string, SceneObject*, std::less<>> made;
  Vector2 headCentre;
  for (const FigurePartSpec& p : options.parts.empty() ? FigurePartTable() : options.parts) {
    if (p.name == std::string_view("head")) headCentre = p.pivot + p.center;
    Transform* up = p.parent ? &made.at(p.parent)->transform() : &root;
    SceneObject* o = MakeChild(scene, p.name, up, options.layer);
    o->transform().SetLocalPosition(p.parent ? LocalTo(*up, root, mirror(p.pivot)) : At(mirror(p.pivot)));
    made[p.name] = o;

    auto* rb = Attach<engine::Rigidbody2D>(o);
    rb->SetMass(p.mass);
    if (p.shape == ShapeKind::Circle) {
      auto* c = Attach<engine::CircleCollider2D>(o);
      c->SetRadius(p.size.x * 0.5f);
      c->SetOffset(mirror(p.center));
      c->SetFriction(p.friction);
    } else {
      auto* c = Attach<engine::CapsuleCollider2D>(o);
      c->SetSize(p.size);
      c->SetDirection(p.size.x > p.size.y ? engine::CapsuleDirection2D::Horizontal
                                          : engine::CapsuleDirection2D::Vertical);
      c->SetOffset(mirror(p.center));
      c->SetFriction(p.friction);
    }
    if (p.parent) {
      auto* hinge = Attach<engine::HingeJoint2D>(o);
      hinge->SetConnectedBody(made.at(p.parent)->GetComponent<engine::Rigidbody2D>());
      hinge->SetAnchor({0.0f, 0.0f});
      if (options.faceLeft)
        hinge->SetLimits(-p.upperLimit, -p.lowerLimit);
      else
        hinge->SetLimits(p.lowerLimit, p.upperLimit);
      hinge->SetUseLimits(true);
    }
    if (p.balanced) {
      auto* b = Attach<Rigidbody2DBalance>(o);
      b->restingAngle = sx * p.restingAngle;
      b->force = p.balanceForce;
    }
    // Back limbs, front legs, torso, head: later covers earlier.
    int order = p.back ? back : !p.parent ? body : p.shape == ShapeKind::Circle ? body + 1 : body - 1;
    Draw(o, p.shape, p.size, mirror(p.center), p.back ? backTint : options.tint, order);
  }
  f.torso = made.at("torso")->GetComponent<engine::Rigidbody2D>();
  if (auto head = made.find("head"); head != made.end()) f.head = head->second->GetComponent<engine::Rigidbody2D>();
  Transform& torso = made.at("torso")->transform();
  auto addHealthBarAnchor = [&] {
    SceneObject* anchor = MakeChild(scene, "healthBarAnchor", &torso, options.layer);
    anchor->transform().SetLocalPosition(LocalTo(torso, root, mirror(options.healthBarAnchor)));
    f.healthBarAnchor = &anchor->transform();
    return f;
  };
  if (!options.arms) return addHealthBarAnchor();

  BowString* bowString = options.bow ? BuildBow(scene, f, torso, LocalTo(torso, root, mirror(kAimPivot)), sx,
                                               options.layer, body + 1)
                                     : nullptr;
  f.bowHandRest = MakePoint(scene, "bowHandRest", &torso, options.layer, LocalTo(torso, root, mirror(kBowHandRest)));
  f.stringHandRest =
      MakePoint(scene, "stringHandRest", &torso, options.layer, LocalTo(torso, root, mirror(kStringHandRest)));
  // The hands start on their grips, or at rest without a bow.
  auto handTarget = [&](const char* name, Transform* grip, Transform* rest) {
    Transform* from = grip ? grip : rest;
    return MakePoint(scene, name, &torso, options.layer, torso.InverseTransformPoint(from->position()));
  };
  f.bowHandTarget = handTarget("bowHandTarget", f.bowGrip, f.bowHandRest);
  f.stringHandTarget = handTarget("stringHandTarget", f.stringGrip, f.stringHandRest);
  if (bowString) {
    bowString->grip = f.stringGrip;
    bowString->hands = {f.bowHandTarget, f.stringHandTarget};  // crossed hands draw it too
  }

  Transform& head = made.at("head")->transform();
  f.headLook = BuildLookPivot(scene, head, LocalTo(head, root, mirror(headCentre)), sx, options.layer, body + 1);

  // Arm bones: each object at its joint, turned so its local x runs along the bone.
  for (const FigureBoneSpec& b : kArms) {
    SceneObject* up = made.at(b.parent);
    SceneObject* o = MakeChild(scene, b.name, &up->transform(), options.layer);
    if (const FigureBoneSpec* upBone = FindBone(b.parent)) {
      o->transform().SetLocalPosition({upBone->length, 0.0f, 0.0f});  // at the end of the parent bone
    } else {
      o->transform().SetLocalPosition(LocalTo(up->transform(), root, mirror(b.start)));
    }
    o->transform().SetEulerAngles({0.0f, 0.0f, options.faceLeft ? 180.0f - b.angle : b.angle});
    made[b.name] = o;
    Color c = b.back ? backTint : options.tint;
    int order = b.back ? back : front;
    ShapeRenderer* r = b.length > 0.0f
                           ? Draw(o, ShapeKind::Capsule, {b.length + b.width, b.width}, {b.length * 0.5f, 0.0f}, c, order)
                           : Draw(o, ShapeKind::Circle, {b.width, b.width}, {0.0f, 0.0f}, c, order);
    if (!b.back) {  // a thin dark rim keeps the front arm readable over the torso
      r->outlineColor = Shade(options.tint, 0.55f);
      r->outlineWidth = 0.012f;
    }
  }
  auto attachIK = [&](const char* hand, Transform* grip) {
    auto* ik = Attach<SimpleIK>(made.at(hand));
    ik->ChainLength = 2;
    ik->Target = grip;
    return ik;
  };
  f.bowHandIK = attachIK("rightHand", f.bowHandTarget);
  f.stringHandIK = attachIK("leftHand", f.stringHandTarget);

  return addHealthBarAnchor();
}

Figure SpawnFigure(Vector2 position, const FigureOptions& options) {
  Figure f = BuildFigure(engine::Engine::Get().ActiveScene(), nullptr, options);
  f.root->transform().SetPosition(At(position));
  f.root->Awaken();
  return f;
}

void RigArcher(const Figure& f, AvatarArcher& a) {
  a.aimAnchor = f.aimPivot;
  a.arrowAnchor = f.arrowRest;
  a.lIKTarget = f.stringGrip;
  a.rIKTarget = f.bowGrip;  // the head looks along the bow hand's reach, close to the aim
  const bool frontIsLeft = f.faceLeft;
  a.lHandIK = frontIsLeft ? f.bowHandIK : f.stringHandIK;
  a.rHandIK = frontIsLeft ? f.stringHandIK : f.bowHandIK;
  a.lHandIKTarget = frontIsLeft ? f.bowHandTarget : f.stringHandTarget;
  a.rHandIKTarget = frontIsLeft ? f.stringHandTarget : f.bowHandTarget;
  a.lRestIKTarget = frontIsLeft ? f.bowHandRest : f.stringHandRest;
  a.rRestIKTarget = frontIsLeft ? f.stringHandRest : f.bowHandRest;
  a.HeadLookPivot = f.headLook;
  a.aimLookDistance = kAimLookDistance;
  a.aimLookOffset = kAimLookOffset;
}

void RegisterFigureTemplates() {
  struct Kind {
    const char* name;
    FigureOptions options;
  };
  static const Kind kinds[] = {
      {kPlayerFigureTemplate,
       {.name = kPlayerFigureTemplate, .tint = Color::FromHex(0x23395D), .layer = figure_layers::kPlayer}},
      {kEnemyFigureTemplate,
       {.name = kEnemyFigureTemplate,
        .tint = Color::FromHex(0x3A1F24),
        .layer = figure_layers::kEnemy,
        .faceLeft = true,
        .bow = false}},
  };
  for (const Kind& k : kinds) {
    const FigureOptions options = k.options;
    engine::Templates::Register(k.name, [options](engine::Scene& scene, Transform* parent, std::string&) {
      return BuildFigure(scene, parent, options).root;
    });
  }
}

}  // namespace game
