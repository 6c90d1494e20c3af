/*
 * Builds a fixed picture out of plain scene objects: a camera and light, a background, ground and
 * platform, two archers, an aim arc, a hit with sparks, and two texts. Small helpers do the
 * repeated work: Shape makes one object with a renderer, Slab and Limb size it, and Figure joins
 * limbs and a bow under one root. Build places everything with hand-set coordinates that depend on
 * each other, so moving the ground, a figure or the arrow means moving what touches it. Depth
 * comes from the sorting orders, which run from -30 for the sun's glow to 30 for the texts.
 */
#include "app/lib/TestScene.hpp"

#include <cmath>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"

namespace app {
namespace {
using engine::Color;
using engine::Quaternion;
using engine::Scene;
using engine::ShapeKind;
using engine::ShapeRenderer;
using engine::Vector2;
using engine::Vector3;

const Color kInk = Color::FromHex(0x24242C);
const Color kOutline = Color::FromHex(0x101014);

// Position and angle are local to the parent; with a null parent they are world values. The
// renderer comes back without dimensions set, so the caller fills in what its kind needs: size for
// a box or capsule, radius for a circle, points for a polygon.
ShapeRenderer* Shape(Scene& scene, const char* name, engine::Transform* parent, Vector2 at, float angle,
                     ShapeKind kind, Color color, int order) {
  engine::SceneObject* obj = scene.CreateObject(name, parent);
  obj->transform().SetLocalPosition(at);
  obj->transform().SetLocalRotation(Quaternion::Euler(0, 0, angle));
  auto* s = obj->AddComponent<ShapeRenderer>();
  s->shape = kind;
  s->color = color;
  s->sortingOrder = order;
  return s;
}

// Has no parent, so the centre is in world units. The size is the full width and height, which
// puts the top edge at centre.y + size.y / 2.
ShapeRenderer* Slab(Scene& scene, const char* name, Vector2 centre, Vector2 size, Color color, int order) {
  auto* s = Shape(scene, name, nullptr, centre, 0, ShapeKind::Box, color, order);
  s->size = size;
  return s;
}

/// A limb from `from` along the direction `angle` (degrees from +x), `length` long.
void Limb(Scene& scene, engine::Transform* figure, const char* name, Vector2 from, float angle, float length,
          float width, Color color, int order) {
  float r = angle * engine::Mathf::Deg2Rad;
  Vector2 dir{std::cos(r), std::sin(r)};
  // A shape is placed by its centre, hence half the length along the direction. An unrotated
  // capsule stands upright, hence the 90 degrees taken off: a limb at 38 degrees is turned by -52.
  auto* s = Shape(scene, name, figure, from + dir * (length * 0.5f), angle - 90.0f, ShapeKind::Capsule, color, order);
  // The extra width leaves half a width of round cap beyond each end, so limbs overlap at the
  // joints. An arm of length 0.85 and width 0.17 is 1.02 long in all.
  s->size = {width, length + width};
  s->outlineColor = kOutline;
  s->outlineWidth = 0.03f;
}

/// A stick figure standing with its feet at `feet`, its bow arm raised along `aim` degrees.
engine::Transform* Figure(Scene& scene, const char* name, Vector2 feet, Color body, float aim, bool facingLeft) {
  engine::Transform* root = &scene.CreateObject(name)->transform();
  root->SetPosition(feet);
  // Mirrors the offsets from straight down and from the aim. The back leg points to -104 degrees
  // when facing right and to -76 when facing left, so it trails in both cases.
  float side = facingLeft ? -1.0f : 1.0f;
  // Relative to the root at the feet. A leg of length 1 from a hip at 1.05 ends about 0.07 above
  // the root, and its cap of radius 0.1 covers the rest.
  Vector2 hip{0.0f, 1.05f}, shoulder{0.0f, 1.95f};
  Limb(scene, root, "LegBack", hip, -90.0f - 14.0f * side, 1.0f, 0.2f, kInk, 1);
  Limb(scene, root, "LegFront", hip, -90.0f + 10.0f * side, 1.0f, 0.2f, kInk, 3);
  // The sign keeps this arm lower than the aiming one on both sides: 30 degrees for an aim of 38,
  // and 168 for an aim of 160.
  Limb(scene, root, "ArmBack", shoulder, aim - 8.0f * side, 0.85f, 0.17f, kInk, 1);
  auto* torso = Shape(scene, "Torso", root, {0.0f, 1.5f}, 0.0f, ShapeKind::Capsule, body, 2);
  torso->size = {0.36f, 1.15f};
  torso->outlineColor = kOutline;
  torso->outlineWidth = 0.03f;
  auto* head = Shape(scene, "Head", root, {0.0f, 2.42f}, 0.0f, ShapeKind::Circle, kInk, 4);
  head->radius = 0.29f;
  head->outlineColor = kOutline;
  head->outlineWidth = 0.03f;
  Limb(scene, root, "ArmFront", shoulder, aim, 0.85f, 0.17f, kInk, 5);

  // The bow: an arc across the aim line at the front hand, with its string.
  float a = aim * engine::Mathf::Deg2Rad;
  // The aim direction turned by 90 degrees counterclockwise, so the bow stands at right angles to
  // the arm.
  Vector2 dir{std::cos(a), std::sin(a)}, across{-dir.y, dir.x};
  Vector2 hand = shoulder + dir * 0.9f;
  engine::SceneObject* bowObj = scene.CreateObject("Bow", root);
  auto* bow = bowObj->AddComponent<engine::LineRenderer>();
  // The points below are computed in the root's space. The bow object has no offset of its own, so
  // they follow the figure as they are.
  bow->useWorldSpace = false;
  bow->startWidth = bow->endWidth = 0.07f;
  bow->startColor = bow->endColor = Color::FromHex(0x8A5A2E);
  bow->roundCaps = true;
  bow->sortingOrder = 6;
  // Thirteen points, with t running from -1 to 1 in steps of 1/6.
  for (int i = 0; i <= 12; ++i) {
    float t = -1.0f + 2.0f * static_cast<float>(i) / 12.0f;
    // A parabola that bulges toward the target: in the middle (t = 0) it lies 0.12 ahead of the
    // hand, at the tips (t = -1 and 1) 0.1 behind it and 0.62 to either side.
    Vector2 p = hand + across * (t * 0.62f) + dir * (0.22f * (1.0f - t * t) - 0.1f);
    bow->positions.push_back(p);
  }
  auto* string = scene.CreateObject("String", root)->AddComponent<engine::LineRenderer>();
  string->useWorldSpace = false;
  string->startWidth = string->endWidth = 0.02f;
  string->startColor = string->endColor = Color(0.95f, 0.95f, 0.9f, 0.8f);
  string->sortingOrder = 6;
  // Joins the two tips of the bow, so the arc must be filled in first.
  string->positions = {bow->positions.front(), bow->positions.back()};
  return root;
}

void Build(Scene& scene) {
  engine::SceneObject* camObj = scene.CreateObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().SetPosition({0.0f, 1.5f, -10.0f});
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->fieldOfView = 60.0f;
  cam->clearFlags = engine::CameraClear::SkyGradient;
  cam->skyTop = Color::FromHex(0x5C9DE0);
  cam->skyBottom = Color::FromHex(0xE4F1F6);

  auto* light = scene.CreateObject("Sun Light")->AddComponent<engine::Light>();
  light->shadowStrength = 0.6f;

  // Sky and background.
  auto* glow = scene.CreateObject("Sun Glow")->AddComponent<engine::SpriteRenderer>();
  glow->transform().SetPosition({-6.5f, 5.4f, 0.0f});
  glow->sprite = "soft_circle";
  glow->size = {3.4f, 3.4f};
  glow->color = Color(1.0f, 0.96f, 0.75f, 0.9f);
  // One below the sun's disc, which shares its centre, so the glow shows around the disc and not
  // over it.
  glow->sortingOrder = -30;
  auto* sun = Shape(scene, "Sun", nullptr, {-6.5f, 5.4f}, 0, ShapeKind::Circle, Color::FromHex(0xFFF4C8), -29);
  sun->radius = 0.62f;
  auto* hills = Shape(scene, "Hills", nullptr, {0, 0}, 0, ShapeKind::Polygon, Color::FromHex(0xB5D3A6), -20);
  // Clockwise from the lower left. The bottom edge at -2.4 lies under the top of the ground at
  // -2.2, which is drawn in front and hides it.
  hills->points = {{-12.0f, -2.4f}, {-12.0f, -0.6f}, {-9.0f, 0.6f}, {-6.5f, 1.3f}, {-4.0f, 0.4f}, {-1.5f, -0.2f},
                   {1.0f, 0.7f},    {3.5f, 1.6f},    {6.5f, 0.9f},  {9.0f, 0.1f},  {12.0f, 0.8f}, {12.0f, -2.4f}};

  // Ground and a raised slab.
  Slab(scene, "Ground", {0.0f, -3.6f}, {26.0f, 2.8f}, Color::FromHex(0x86B36E), 0);
  // Its top, -2.27 + 0.09 = -2.18, is the height the player's feet stand on.
  Slab(scene, "Ground Edge", {0.0f, -2.27f}, {26.0f, 0.18f}, Color::FromHex(0x5F8C4B), 1);
  auto* slab = Slab(scene, "Platform", {5.6f, 0.15f}, {3.6f, 0.6f}, Color::FromHex(0xD8C6A4), 0);
  slab->outlineColor = Color::FromHex(0x9C8566);
  slab->outlineWidth = 0.06f;
  Slab(scene, "Platform Post", {5.6f, -1.1f}, {0.5f, 1.9f}, Color::FromHex(0xB59F7C), -1);

  Figure(scene, "Player", {-5.2f, -2.18f}, Color::FromHex(0x2F74D0), 38.0f, false);
  // The feet are at the platform's top, 0.15 + 0.3 = 0.45. An aim of 160 degrees is 20 above the
  // horizontal to the left, toward the player.
  Figure(scene, "Enemy", {5.6f, 0.45f}, Color::FromHex(0xC8423B), 160.0f, true);

  // The aim preview: a ballistic arc from the player's bow hand, thinning and fading out.
  auto* aim = scene.CreateObject("Aim Line")->AddComponent<engine::LineRenderer>();
  aim->startWidth = 0.16f;
  aim->endWidth = 0.05f;
  aim->startColor = Color(1.0f, 1.0f, 1.0f, 0.95f);
  aim->endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
  aim->roundCaps = true;
  aim->sortingOrder = 10;
  // Set by hand close to the player's bow hand, which Figure puts at about (-4.49, 0.32). If the
  // player's position or aim changes, these need changing too.
  Vector2 start{-4.35f, 0.35f}, velocity{7.4f, 6.6f};
  for (int i = 0; i < 20; ++i) {
    float t = static_cast<float>(i) * 0.065f;
    // Start plus velocity times time, less the fall under gravity. The last point, at t = 1.235,
    // is about (4.79, 1.02), just short of the enemy.
    aim->positions.push_back(Vector3(start + velocity * t + Vector2{0.0f, -0.5f * 9.81f * t * t}));
  }

  // An arrow stuck in the enemy, and the sparks of its hit.
  auto* shaft = Shape(scene, "Arrow", nullptr, {5.05f, 2.0f}, -12.0f, ShapeKind::Box, Color::FromHex(0x5A3A1E), 7);
  // With its centre at (5.05, 2.0) and a tilt of -12 degrees, the front end reaches about (5.59,
  // 1.89), inside the enemy's torso.
  shaft->size = {1.1f, 0.06f};
  // Sits at the shaft's rear end, about (4.51, 2.11), and has the same tilt. Both must move
  // together.
  auto* fletch = Shape(scene, "Fletching", nullptr, {4.55f, 2.1f}, -12.0f, ShapeKind::Polygon,
                       Color::FromHex(0xF2F2F2), 7);
  fletch->points = {{-0.1f, 0.0f}, {0.12f, 0.0f}, {0.0f, 0.12f}, {-0.18f, 0.12f}};
  auto* sparks = scene.CreateObject("Hit Sparks")->AddComponent<engine::ParticleSystem>();
  sparks->transform().SetPosition({5.5f, 1.9f, 0.0f});
  // A fixed seed, so the random spread of the sparks does not change from one screenshot to the
  // next.
  sparks->randomSeed = 4;
  sparks->loop = false;
  sparks->duration = 1.0f;
  sparks->rateOverTime = 0.0f;
  // The only source of sparks, as the steady rate is 0 and the system does not loop: 60 at time 0.
  // The shortest lifetime is 0.7 seconds, so a picture taken earlier than that has them all.
  sparks->bursts = {{0.0f, 60}};
  sparks->shape = engine::ParticleShape::Circle;
  sparks->shapeRadius = 0.15f;
  sparks->startLifetime = {0.7f, 1.2f};
  sparks->startSpeed = {2.5f, 5.5f};
  sparks->startSize = {0.16f, 0.34f};
  sparks->startColor = Color::FromHex(0xFFE45C);
  sparks->randomStartColor = true;
  sparks->startColor2 = Color::FromHex(0xFF8A1C);
  sparks->gravityModifier = 0.45f;
  sparks->drag = 0.8f;
  sparks->sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.4f);
  sparks->colorOverLifetimeEnd = Color(1.0f, 0.8f, 0.6f, 0.45f);
  sparks->sortingOrder = 20;

  // A floating label over the hit.
  auto* label = scene.CreateObject("Hit Label")->AddComponent<engine::WorldText>();
  label->transform().SetPosition({5.3f, 3.85f, 0.0f});
  label->transform().SetRotation(Quaternion::Euler(0, 0, 8));
  label->text = "CRITICAL!";
  label->fontSize = 0.62f;
  label->bold = true;
  label->style = engine::TextStyle::Outline;
  label->color = Color::FromHex(0xFFD23F);
  label->effectColor = Color::FromHex(0x2A1A0A);
  label->sortingOrder = 30;

  auto* title = scene.CreateObject("Title")->AddComponent<engine::WorldText>();
  title->transform().SetPosition({0.0f, 6.3f, 0.0f});
  title->text = "Blinkbow render test";
  title->fontSize = 0.45f;
  title->bold = true;
  title->style = engine::TextStyle::DropOutline;
  title->color = Color::white();
  title->effectColor = Color::FromHex(0x23406A);
  title->sortingOrder = 30;
}
}  // namespace

// Hands Build over as a function; nothing is created by this call.
void RegisterRenderTestScene(engine::SceneManager& scenes) { scenes.Register("RenderTest", Build); }

}  // namespace app
