/*
 * Simulates and draws a pool of short-lived particles. Each Update ages and moves the live ones,
 * then advances the cycle clock and emits what the rate and the bursts owe for that step; Draw
 * turns the survivors into one mesh. Emission goes through Emit and EmitOne, which fill a store
 * reserved beforehand and drop what does not fit. Two flags drive it: emitting_ means the clock is
 * running, while playing_ can outlast it until the last particle dies.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderBackend.hpp"

namespace engine {
namespace {
constexpr int kParticleLimit = 100000;
constexpr float kMinDuration = 0.0001f;

template <class F>
void ForChildren(Transform& t, F& f) {
  // Recurses through children that have no system too, so deeper systems are still reached.
  for (Transform* child : t.children()) {
    if (auto* ps = child->gameObject().GetComponent<ParticleSystem>()) f(*ps);
    ForChildren(*child, f);
  }
}
}  // namespace

void ParticleSystem::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  v("duration", duration);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
  v("startLifetime", startLifetime);
  v("startSpeed", startSpeed);
  v("startSize", startSize);
  v("startColor", startColor);
  v("randomStartColor", randomStartColor);
  v("startColor2", startColor2);
  v("gravityModifier", gravityModifier);
  v("drag", drag);
  v("simulationSpace", simulationSpace);
  v("maxParticles", maxParticles);
  v("randomSeed", randomSeed);
  v("rateOverTime", rateOverTime);
  v("bursts", bursts);
  v("shape", shape);
  v("shapeAngle", shapeAngle);
  v("shapeRadius", shapeRadius);
  v("sizeOverLifetime", sizeOverLifetimeKeys);
  v("colorOverLifetimeStart", colorOverLifetimeStart);
  v("colorOverLifetimeEnd", colorOverLifetimeEnd);
  v("look", look);
}

void ParticleSystem::PrepareDormant() {
  if (!sizeOverLifetimeKeys.empty()) sizeOverLifetime = CurveFromKeys(sizeOverLifetimeKeys);
  Reserve();
}

void ParticleSystem::Awake() {
  // A reserved instance built its curve already; keys changed since then (or a curve set in
  // code) still win.
  if (!sizeOverLifetimeKeys.empty() && !CurveHoldsKeys(sizeOverLifetime, sizeOverLifetimeKeys))
    sizeOverLifetime = CurveFromKeys(sizeOverLifetimeKeys);
  // Going through uint32 stops a negative seed from being sign-extended: -1 becomes 4294967295,
  // the same value Play seeds with.
  rng_.Seed(randomSeed != 0 ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(randomSeed))
                            : Random::Source().NextUInt());
  Reserve();
}

void ParticleSystem::Reserve() {
  size_t cap = static_cast<size_t>(std::clamp(maxParticles, 1, kParticleLimit));
  if (particles_.capacity() < cap) particles_.reserve(cap);
}

void ParticleSystem::OnRendererEnable() {
  // Each appearance (a pooled effect taken again) starts afresh.
  if (!playOnAwake) return;
  // playing_ must be reset before the call, since Play skips a system that is already playing.
  particles_.clear();
  playing_ = false;
  Play(false);
}

void ParticleSystem::OnRendererDisable() {
  particles_.clear();
  playing_ = emitting_ = false;
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  f(*this);
  if (withChildren) ForChildren(transform(), f);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
    // Leaves only this system's turn; its children are still visited and may start.
    if (ps.playing_) return;
    ps.Reserve();
    if (ps.randomSeed != 0) ps.rng_.Seed(static_cast<std::uint32_t>(ps.randomSeed));
    ps.time_ = 0.0f;
    ps.emitCarry_ = 0.0f;
    ps.playing_ = ps.emitting_ = true;
    ps.cycleFresh_ = true;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
    // Particles left alive keep moving, because Update also simulates while the store is not
    // empty.
    ps.playing_ = ps.emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Reserve();  // allocates only when maxParticles was raised
  Pose pose{transform().position(), transform().rotation()};
  for (int i = 0; i < count; ++i) EmitOne(pose);
}

void ParticleSystem::EmitOne(const Pose& pose) {
  // Never grow past the reserved store: emitting must not allocate.
  size_t cap = std::min(particles_.capacity(), static_cast<size_t>(std::clamp(maxParticles, 1, kParticleLimit)));
  if (particles_.size() >= cap) return;
  Vector3 pos, dir;
  switch (shape) {
    case ParticleShape::Point:
      dir = rng_.OnUnitCircle();
      break;
    case ParticleShape::Circle: {
      Vector2 p = rng_.InsideUnitCircle() * shapeRadius;
      pos = p;
      Vector2 d = p.normalized();
      // A zero radius puts the point at the centre, where no outward direction exists, so one is
      // drawn at random.
      dir = d == Vector2{} ? rng_.OnUnitCircle() : d;
      break;
    }
    case ParticleShape::Cone: {
      pos = rng_.InsideUnitCircle() * shapeRadius;
      // Uniform over the spherical cap, not bunched at the axis.
      float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
      // Drawing the cosine evenly gives equal areas equal chances: at 60 degrees cosMax is 0.5,
      // and a draw of 0.5 gives cosT 0.75, about 41 degrees off the axis.
      float cosT = Mathf::LerpUnclamped(1.0f, cosMax, rng_.Value());
      float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
      float phi = rng_.Range(0.0f, 2.0f * Mathf::PI);
      dir = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
      break;
    }
  }
  Particle p;
  float speed = startSpeed.Draw(rng_);
  // The floor keeps age / lifetime from dividing by zero.
  p.lifetime = std::max(0.0001f, startLifetime.Draw(rng_));
  p.size = std::max(0.0f, startSize.Draw(rng_));
  p.color = randomStartColor ? Color::Lerp(startColor, startColor2, rng_.Value()) : startColor;
  // World particles take the object's pose once, here, and then ignore its movement. Scale affects
  // their start position but not their speed.
  if (simulationSpace == SimulationSpace::World) {
    p.position = PoseToWorld(pose, transform().lossyScale(), pos);
    p.velocity = pose.rotation * dir * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

// The window excludes its start unless includeFrom is set, so a burst lying exactly on a step
// boundary fires in the step that ends there and not again in the next. Bursts at or past the
// duration do not fire.
void ParticleSystem::FireBursts(float from, float to, bool includeFrom) {
  float d = std::max(duration, kMinDuration);
  for (const ParticleBurst& b : bursts) {
    bool after = includeFrom ? b.time >= from : b.time > from;
    if (after && b.time <= to && b.time < d) Emit(b.count);
  }
}

void ParticleSystem::Update() {
  if (playing_ || !particles_.empty()) Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  Vector3 g = gravity * gravityModifier;
  // Local velocities are in the object's frame, so gravity is turned into it to keep pulling down
  // in the world.
  if (simulationSpace == SimulationSpace::Local) g = Quaternion::Inverse(transform().rotation()) * g;
  // With drag 2 and dt 0.1 a particle keeps 0.8 of its velocity. The floor stops a large step from
  // reversing it.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i stays put so that the particle moved into this slot gets its own step.
      p = particles_.back();  // order is not kept: nothing depends on it
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }

  if (emitting_) {
    float d = std::max(duration, kMinDuration);
    float t0 = time_, t1 = time_ + dt;
    // A step across the cycle's end is split there: with duration 5, time 4.9 and dt 0.3, 0.1 s
    // counts before the end and, when looping, 0.2 s after it.
    float end = std::min(t1, d);
    emitCarry_ += std::max(0.0f, rateOverTime) * (end - t0);
    FireBursts(t0, end, cycleFresh_);
    cycleFresh_ = false;
    if (t1 >= d) {
      if (loop) {
        float rest = std::fmod(t1 - d, d);
        time_ = rest;
        emitCarry_ += std::max(0.0f, rateOverTime) * rest;
        FireBursts(0.0f, rest, true);
      } else {
        time_ = d;
        emitting_ = false;
      }
    } else {
      time_ = t1;
    }
    // Carrying the fraction makes the rate independent of step size: at 10 a second and 0.016 s
    // steps, 0.16 builds up each time and the seventh step emits one, leaving 0.12.
    int n = static_cast<int>(std::floor(emitCarry_));
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  // Checked after emission, so particles born in the final step keep the system playing.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  float t = p.age / p.lifetime;
  return p.color * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float k = sizeOverLifetime.length() > 0 ? sizeOverLifetime.Evaluate(p.age / p.lifetime) : 1.0f;
  return std::max(0.0f, p.size * k);
}

void ParticleSystem::Draw(RenderContext& ctx) {
  if (particles_.empty() || !ctx.backend.Draws()) return;
  const CameraView& view = ctx.view;
  Vector3 scale = transform().lossyScale();
  // One factor for both axes keeps discs round; a scale of (2, -3) gives 3. It applies in world
  // space as well.
  float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
  Pose pose = simulationSpace == SimulationSpace::Local ? DrawnPose() : Pose{};
  Mesh& mesh = ctx.scratch.mesh;
  mesh.Clear();
  for (const Particle& p : particles_) {
    Vector3 world = simulationSpace == SimulationSpace::Local ? PoseToWorld(pose, scale, p.position) : p.position;
    Vector3 sp = view.WorldToScreen(world);
    if (!view.InDepthRange(sp.z)) continue;
    float px = SizeOf(p) * s * view.PixelsPerUnit(sp.z);
    Rgba8 c = ToRgba8(ColorOf(p) * color);
    if (!(px > 0.0f) || c.a == 0) continue;
    // px is a diameter, so this margin is twice a disc's radius and nothing partly visible is
    // dropped.
    if (sp.x + px < 0.0f || sp.y + px < 0.0f || sp.x - px > view.width() || sp.y - px > view.height()) continue;
    if (look == ParticleLook::Circle)
      Tessellate::Circle(mesh, sp.xy(), px * 0.5f, c);
    else
      Tessellate::Box(mesh, sp.xy(), {px, px}, 0.0f, c);
  }
  if (!mesh.Empty()) ctx.backend.SubmitMesh(mesh);
}

}  // namespace engine
