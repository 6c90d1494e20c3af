/*
 * Lays out the border strips and their clouds. PositionIt sets the line that DistributeClouds
 * divides, so it has to run first. Clouds become siblings of their strip and share a name derived
 * from it, and that name is how Awake finds them again after loading.
 */
#include "game/hazards/DeathEdge.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"

namespace game {

namespace {
constexpr float kCloudSpacing = 6.75f;
}

void DeathEdge::Edge::Fields(engine::FieldVisitor& v) {
  v("dir", dir);
  v("cube", cube);
  v("cloudPrefab", cloudPrefab);
  v("from", from);
  v("to", to);
}

std::string DeathEdge::Edge::CloudName() const {
  const engine::SceneObject* strip = cube.get();
  // The strip's own name is part of the result, so renaming a strip leaves clouds saved under the
  // old name unrecognised by Awake.
  return "Cloud_" + (strip ? strip->name : std::string());
}

void DeathEdge::Edge::PositionIt(float w, float h, engine::Vector3 center, float expandAmount) {
  // The offset below multiplies dir by half the size, so it needs unit length: with dir (1, 0, 0)
  // and w 10 the strip lands 5 to the right of center.
  dir = dir.normalized();
  engine::SceneObject* strip = cube.get();
  if (!strip) return;
  engine::Transform& t = strip->transform();
  t.SetLocalScale({w + expandAmount, h, t.localScale().z});
  t.SetPosition(center + engine::Vector3{dir.x * w / 2.0f, dir.y * h / 2.0f, 0.0f});
  // An edge with dir.x exactly 0 gets a horizontal cloud line of length w, any other a vertical
  // one of length h. The line runs through center itself, without the half-size shift the strip
  // gets.
  if (dir.x == 0.0f) {
    from = center - engine::Vector3{w / 2.0f, 0.0f, 0.0f};
    to = center + engine::Vector3{w / 2.0f, 0.0f, 0.0f};
  } else {
    from = center - engine::Vector3{0.0f, h / 2.0f, 0.0f};
    to = center + engine::Vector3{0.0f, h / 2.0f, 0.0f};
  }
}

void DeathEdge::Edge::DistributeClouds() {
  ClearCounds();
  // Rounds down: a line of 20 gives 20 / 6.75 = 2 clouds, at 0 and 10. Below 6.75 n is 0, so the
  // loop and its division by n do not run.
  const int n = static_cast<int>(engine::Vector3::Distance(from, to) / kCloudSpacing);
  for (int i = 0; i < n; ++i)
    AddCloud(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
}

void DeathEdge::Edge::AddCloud(engine::Vector3 pos) {
  engine::SceneObject* strip = cube.get();
  const engine::Template* prefab = cloudPrefab.get();
  if (!strip || !prefab) return;
  engine::SceneObject* cloud = engine::Instantiate(*prefab, pos, {}, strip->transform().parent());
  if (!cloud) return;
  clouds.emplace_back(cloud);
  engine::Transform& t = cloud->transform();
  t.SetPosition(pos);
  engine::RandomSource& random = engine::Random::Source();
  const float x = random.Value(), y = random.Value(), z = random.Value(), w = random.Value();
  t.SetRotation(engine::Quaternion::Normalize({x, y, z, w}));
  // A draw above 0.5 mirrors the cloud on all three axes by negating its scale.
  if (random.Value() > 0.5f) t.SetLocalScale(t.localScale() * -1.0f);
  cloud->name = CloudName();
}

void DeathEdge::Edge::ClearCounds() {
  // References to clouds that are already gone resolve to null and are skipped.
  for (engine::Ref<engine::SceneObject>& c : clouds)
    if (engine::SceneObject* cloud = c.get()) engine::Engine::Get().DestroyImmediate(cloud);
  clouds.clear();
}

void DeathEdge::Fields(engine::FieldVisitor& v) {
  v("width", width);
  v("height", height);
  v("leftEdge", leftEdge);
  v("rightEdge", rightEdge);
  v("bottomEdge", bottomEdge);
  v("topEdge", topEdge);
  v("topLimit", topLimit);
  v("bottomLimit", bottomLimit);
  v("leftLimit", leftLimit);
  v("rightLimit", rightLimit);
}

void DeathEdge::Awake() {
  // Clouds loaded from a file are the strip's siblings of the edge's cloud name.
  for (Edge* e : {&leftEdge, &rightEdge, &bottomEdge, &topEdge}) {
    const engine::SceneObject* strip = e->cube.get();
    // An edge that already has clouds in its list is left alone, so none is entered twice.
    if (!strip || !e->clouds.empty()) continue;
    const engine::Transform* parent = strip->transform().parent();
    if (!parent) continue;
    const std::string name = e->CloudName();
    for (engine::Transform* child : parent->children())
      if (child->gameObject().name == name) e->clouds.emplace_back(&child->gameObject());
  }
}

}  // namespace game
