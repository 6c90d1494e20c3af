#pragma once
// Draws every enabled Shape3D through the camera with flat shading: each face is lit by one
// directional light plus ambient, faces turned away from the camera are left out, and all faces
// of all shapes are drawn farthest first (large faces are cut into cells so the order holds).
// One per scene, usually on the camera's object; it draws in its own renderer slot, so 2D
// renderers ordered after it (particles, world text) draw on top.
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

class Shape3D;

class Scene3DRenderer final : public Renderer {
 public:
  ENGINE_COMPONENT(Scene3DRenderer)

  /// The way the light travels.
  Vector3 lightDirection{-0.35f, -1.0f, 0.45f};
  float ambient = 0.45f;
  /// Faces drawn last frame.
  int drawnFaces() const { return drawn_; }

  void Fields(FieldVisitor& v) override;
  void Draw(RenderContext& context) override;

 private:
  struct Face {
    Vector3 screen[3];
    float depth;
    Rgba8 color;
  };
  void AddTriangle(const CameraView& view, const Vector3& a, const Vector3& b, const Vector3& c, Vector3 normal,
                   const Color& color, bool twoSided);
  void AddGrid(const CameraView& view, const Vector3& origin, const Vector3& u, const Vector3& v, const Vector3& normal,
               const Color& color, int nu, int nv);
  void AddBox(const CameraView& view, const Shape3D& s);
  void AddCapsule(const CameraView& view, const Shape3D& s);
  void AddPlane(const CameraView& view, const Shape3D& s);
  void AddWater(const CameraView& view, const Shape3D& s);

  std::vector<Face> faces_;
  std::vector<int> order_;
  std::vector<Vector3> ring_;
  Vector3 light_;
  int drawn_ = 0;
};

}  // namespace engine
