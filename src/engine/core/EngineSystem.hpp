#pragma once
// A subsystem the engine drives at fixed points of the frame (physics, rendering, audio, UI).
namespace engine {

class Scene;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Step 1, after input events were turned into input state (UI pointer routing).
  virtual void ProcessInput() {}
  /// Step 2, inside each fixed step after components and routines: the physics step and its contacts.
  virtual void FixedStep(float /*dt*/) {}
  /// Step 4, after components' LateUpdate.
  virtual void LateUpdate() {}
  /// Step 5: draw. fraction is how far past the last physics step this frame lies (0..1).
  virtual void Render(float /*fraction*/) {}
  /// Step 6, after deferred destroys and any scene switch.
  virtual void EndFrame() {}
  /// Before a scene's objects are destroyed by a scene switch.
  virtual void OnSceneUnloading(Scene&) {}
};

}  // namespace engine
