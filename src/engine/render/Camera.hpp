#pragma once
// A perspective camera. It looks along its transform's forward axis (+z for a level camera
// standing at negative z) with its up axis up. Conversions use the current screen size
// (engine::Screen), so they agree with pointer positions and the HUD.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"
#include "engine/render/CameraView.hpp"

namespace engine {

enum class CameraClear { SolidColor, SkyGradient };
template <>
struct EnumNames<CameraClear> {
  static constexpr std::string_view names[] = {"SolidColor", "SkyGradient"};
};

class Camera final : public Component {
 public:
  ENGINE_COMPONENT(Camera)
  Camera();
  ~Camera() override;

  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClear clearFlags = CameraClear::SolidColor;
  Color backgroundColor = Color::FromHex(0x314D79);
  Color skyTop = Color::FromHex(0x6FA8DC);
  Color skyBottom = Color::FromHex(0xDDEFF7);
  /// Layers (SceneObject::layer) this camera draws.
  std::int32_t cullingMask = -1;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  /// The enabled camera tagged "MainCamera" (the earliest created), else the earliest created
  /// enabled one; null when none. Cameras of a scene still loading in the background are skipped.
  static Camera* main();
  /// Enabled cameras in creation order.
  static const std::vector<Camera*>& allCameras();

  /// This frame's view at the current screen size.
  CameraView View() const;
  CameraView View(float widthPixels, float heightPixels) const;

  /// x, y in pixels from the bottom-left; z the depth along the view axis.
  Vector3 WorldToScreenPoint(const Vector3& world) const { return View().WorldToScreen(world); }
  /// screen.z is the depth in front of the camera at which the point is taken.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const { return View().ScreenToWorld(screen); }
  Vector3 WorldToViewportPoint(const Vector3& world) const { return View().WorldToViewport(world); }
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const { return View().ViewportToWorld(viewport); }
  Ray ScreenPointToRay(const Vector3& screen) const { return View().ScreenPointToRay({screen.x, screen.y}); }
  float aspect() const;
  std::uint64_t creationIndex() const { return creationIndex_; }

 private:
  std::uint64_t creationIndex_;
};

}  // namespace engine
