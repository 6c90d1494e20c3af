/*
 * Assembles an archer in code. BuildFigure supplies the body, an AvatarArcher goes on its root and
 * RigArcher joins the two; then the aim line, the marker and, if asked for, the teleport burst are
 * hung on and stored in the archer's fields. Registration wraps this in one template per option
 * set, and each template builds its figure on demand.
 */
#include "game/bots/EnemyArcherFigure.hpp"

#include <memory>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/bots/Bot.hpp"
#include "game/combat/AimMarkerSprites.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"

namespace game {

using engine::Color;
using engine::SceneObject;
using engine::Transform;

namespace {

// The object takes ownership. The returned pointer is only borrowed, for filling in fields while
// the component is not yet awake.
template <class T>
T* Attach(SceneObject* o) {
  return static_cast<T*>(o->AttachDeferred(std::make_unique<T>()));
}

SceneObject* Child(engine::Scene& scene, const char* name, Transform* parent) {
  SceneObject* o = scene.CreateObject(name, parent);
  o->layer = figure_layers::kEnemy;
  return o;
}

// One puff of 24 particles with no steady emission; the longest-lived are gone 0.8 s after it. It
// does not play on waking, and the cap of 32 holds one full burst but not two.
engine::ParticleSystem* TeleportBurst(engine::Scene& scene, Transform* root) {
  SceneObject* o = Child(scene, "TeleportParticle", root);
  o->transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
  auto* ps = Attach<engine::ParticleSystem>(o);
  ps->sortingOrder = 25;
  ps->playOnAwake = false;
  ps->duration = 0.3f;
  ps->loop = false;
  ps->rateOverTime = 0.0f;
  ps->bursts.push_back({.time = 0.0f, .count = 24});
  ps->shape = engine::ParticleShape::Circle;
  ps->shapeRadius = 0.5f;
  ps->startLifetime = {0.4f, 0.8f};
  ps->startSpeed = {1.0f, 3.0f};
  ps->startSize = {0.1f, 0.22f};
  ps->startColor = Color::FromHex(0xC77DFF);
  ps->drag = 2.0f;
  ps->colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
  ps->maxParticles = 32;
  return ps;
}

}  // namespace

AvatarArcher* BuildEnemyArcher(engine::Scene& scene, Transform* parent, const EnemyArcherOptions& options) {
  const Figure f = BuildFigure(scene, parent,
                               {.name = options.name, .tint = options.tint, .layer = figure_layers::kEnemy,
                                .faceLeft = true});
  auto* archer = Attach<AvatarArcher>(f.root);
  archer->totalHealth = options.totalHealth;
  archer->healthBarFollowTransform = f.healthBarAnchor;
  archer->healthbarDistance = 0.3f;
  archer->hitParticle = "blood_hit";
  archer->healthBarString = kEnemyHealthBar;
  RigArcher(f, *archer);
  // The preview stops at the level and at the player, never at the archer's own parts.
  archer->aimLineLayerData.layerMask = Bot::kDefaultSightMask;

  SceneObject* lineObj = Child(scene, "AimLine", f.aimPivot);
  auto* line = Attach<engine::LineRenderer>(lineObj);
  // Points are taken in world coordinates, so the turning pivot above the line does not swing it.
  line->useWorldSpace = true;
  line->startWidth = 0.09f;
  line->endWidth = 0.04f;
  // Only red, green and blue are used here; the option's alpha reaches the marker alone.
  line->startColor = Color(options.aimLineColor.r, options.aimLineColor.g, options.aimLineColor.b, 0.9f);
  line->endColor = Color(options.aimLineColor.r, options.aimLineColor.g, options.aimLineColor.b, 0.25f);
  line->roundCaps = true;
  line->sortingOrder = 30;
  archer->aimLine = line;

  SceneObject* markerObj = Child(scene, "AimMarker", f.aimPivot);
  auto* marker = Attach<engine::SpriteRenderer>(markerObj);
  marker->sprite = "soft_circle";
  marker->size = {0.7f, 0.7f};
  marker->color = options.aimLineColor;
  // One above the line, so that the marker draws over it.
  marker->sortingOrder = 31;
  archer->aimHitMarker = marker;
  archer->aimHitMarkerSprite = kAimMarkerArrow;

  if (options.teleportParticle) archer->teleportParticle = TeleportBurst(scene, &f.root->transform());
  return archer;
}

void RegisterEnemyArcherTemplates() {
  // The empty entry is the plain archer with all the defaults; the boss has 60 health against its
  // 20.
  static const EnemyArcherOptions kinds[] = {
      {},
      {.name = kBossFigureTemplate, .tint = Color::FromHex(0x3B2352), .aimLineColor = Color::FromHex(0xD08CFF),
       .totalHealth = 60, .teleportParticle = true},
  };
  for (const EnemyArcherOptions& k : kinds) {
    // The builder is called after this loop's variables are gone, so it carries its own copy.
    const EnemyArcherOptions options = k;
    engine::Templates::Register(options.name, [options](engine::Scene& scene, Transform* parent, std::string&) {
      return &BuildEnemyArcher(scene, parent, options)->gameObject();
    });
  }
}

}  // namespace game
