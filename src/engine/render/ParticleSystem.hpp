#pragma once
// Short-lived points emitted over time and in bursts, moving under their start speed, gravity and
// drag, drawn as small discs or squares that may shrink and fade over their life.
//
// A system plays for `duration` seconds per cycle (cycles repeat while `loop`): it emits
// rateOverTime particles a second and each burst's count when the cycle's clock passes the
// burst's time. Simulation runs on scaled time, in Update. Every random draw comes from the
// system's own source, seeded from the engine's random source when the system is created (or
// from randomSeed, again at every Play), so a run with a given seed repeats exactly.
// The particle store is allocated up front for maxParticles (again only when that is raised);
// emitting beyond it drops particles.
//
// Emission shapes lie in the object's local frame: Point and Circle emit in its xy plane (the
// game's plane), outwards; Cone emits around the local forward axis (+z), within `shapeAngle`
// degrees, from a disc of `shapeRadius` (an effect placed looking along a surface normal sprays
// along the normal).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/AnimationCurve.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/CurveKeys.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

/// A value drawn uniformly from [min, max] (both ends included).
struct FloatRange {
  float min = 0.0f, max = 0.0f;
  void Fields(FieldVisitor& v) {
    v("min", min);
    v("max", max);
  }
  float Draw(RandomSource& rng) const { return rng.Range(min, max); }
  float Max() const { return min > max ? min : max; }
};

struct ParticleBurst {
  float time = 0.0f;  ///< seconds into the cycle
  int count = 10;
  void Fields(FieldVisitor& v) {
    v("time", time);
    v("count", count);
  }
};

enum class ParticleShape { Point, Circle, Cone };
template <>
struct EnumNames<ParticleShape> {
  static constexpr std::string_view names[] = {"Point", "Circle", "Cone"};
};
enum class SimulationSpace { Local, World };
template <>
struct EnumNames<SimulationSpace> {
  static constexpr std::string_view names[] = {"Local", "World"};
};
enum class ParticleLook { Circle, Square };
template <>
struct EnumNames<ParticleLook> {
  static constexpr std::string_view names[] = {"Circle", "Square"};
};
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Renderer {
 public:
  ENGINE_COMPONENT(ParticleSystem)

  struct Particle {
    Vector3 position;  ///< in the simulation space
    Vector3 velocity;
    float age = 0.0f, lifetime = 1.0f;
    float size = 1.0f;  ///< diameter, world units, before sizeOverLifetime
    Color color;
  };

  // Main.
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  FloatRange startLifetime{5.0f, 5.0f};
  FloatRange startSpeed{5.0f, 5.0f};
  FloatRange startSize{1.0f, 1.0f};
  Color startColor = Color::white();
  /// When set, each particle's colour is drawn between startColor and startColor2.
  bool randomStartColor = false;
  Color startColor2 = Color::white();
  float gravityModifier = 0.0f;  ///< times ParticleSystem::gravity
  float drag = 0.0f;             ///< speed lost per second, as a fraction
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 256;
  int randomSeed = 0;  ///< 0: seeded from the engine's random source
  // Emission.
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;  ///< cone half-angle, degrees
  float shapeRadius = 0.0f;  ///< circle radius, cone base radius
  // Over lifetime (t = age / lifetime).
  AnimationCurve sizeOverLifetime;         ///< size multiplier; no keys reads as 1
  std::vector<CurveKey> sizeOverLifetimeKeys;
  Color colorOverLifetimeStart = Color::white();  ///< multiplies the start colour
  Color colorOverLifetimeEnd = Color::white();
  ParticleLook look = ParticleLook::Circle;

  /// World gravity the modifier scales (the physics default).
  static inline Vector3 gravity{0.0f, -9.81f, 0.0f};

  void Fields(FieldVisitor& v) override;
  void PrepareDormant() override;
  void Awake() override;
  void Update() override;
  void Draw(RenderContext& context) override;

  /// Starts a new cycle; does nothing while already playing.
  void Play(bool withChildren = true);
  /// Stops emitting; live particles finish their lives unless the behaviour clears them.
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  /// Removes every live particle.
  void Clear(bool withChildren = true);
  /// Emits count particles now (also when not playing).
  void Emit(int count);
  /// Advances the system by dt seconds (Update does this with the scaled frame time).
  void Simulate(float dt);

  /// Between Play and Stop; a cycle that ends without looping stays playing until its last
  /// particle dies.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  /// Emitting or with live particles.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  /// The longest life a particle can be given.
  float maxStartLifetime() const { return startLifetime.Max(); }
  std::span<const Particle> particles() const { return particles_; }
  /// Colour and diameter of a particle as drawn now (without the object's scale).
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

 protected:
  void OnRendererEnable() override;
  void OnRendererDisable() override;

 private:
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  void Reserve();
  void EmitOne(const Pose& pose);
  void FireBursts(float from, float to, bool includeFrom);

  std::vector<Particle> particles_;
  RandomSource rng_;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
  bool cycleFresh_ = false;  // no step of the current cycle has run: a burst at 0 is still due
};

}  // namespace engine
