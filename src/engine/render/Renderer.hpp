#pragma once
// Base of everything the world draws through a camera. A renderer is drawn while it is enabled
// and its object active, in the order (sortingLayer, sortingOrder, creation order): later draws
// cover earlier ones. Positions are world units; renderers project them with the frame's camera.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"
#include "engine/render/CameraView.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderPose.hpp"

namespace engine {

class RenderBackend;

/// Buffers renderers fill while drawing; they keep their capacity from frame to frame, so the
/// steady state allocates nothing.
struct RenderScratch {
  Mesh mesh;
  std::vector<Vector2> points;
  std::vector<Vector3> points3;
  std::vector<float> widths;
  std::vector<Rgba8> colors;
  std::vector<int> work;

  /// Room for lines of up to `points` points made up front: a trajectory longer than any drawn
  /// before would otherwise grow these in play.
  void Reserve(std::size_t pointCount) {
    points.reserve(pointCount);
    points3.reserve(pointCount);
    widths.reserve(pointCount);
    colors.reserve(pointCount);
    work.reserve(pointCount);
    mesh.vertices.reserve(pointCount * 8);
    mesh.indices.reserve(pointCount * 24);
  }
};

/// What a renderer draws with.
struct RenderContext {
  RenderBackend& backend;
  const CameraView& view;
  RenderScratch& scratch;
};

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  /// Fill, tint or text colour; a multiplier for lines and particles.
  Color color = Color::white();
  int sortingLayer = 0;
  int sortingOrder = 0;
  /// This renderer's own material instance (not a file field: decor components drive it).
  Material material;

  void Fields(FieldVisitor& v) override;
  void OnEnable() final;
  void OnDisable() final;

  virtual void Draw(RenderContext& context) = 0;

  std::uint64_t creationIndex() const { return creationIndex_; }
  /// Drawing order: true when a is drawn before b.
  static bool DrawsBefore(const Renderer* a, const Renderer* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationIndex_ < b->creationIndex_;
  }
  /// Every enabled renderer on an active object, in no particular order.
  static const std::vector<Renderer*>& Enabled();
  /// Changes whenever a renderer joins or leaves Enabled().
  static std::uint64_t EnabledVersion();

 protected:
  virtual void OnRendererEnable() {}
  virtual void OnRendererDisable() {}
  /// This frame's (interpolated) world pose of the object.
  Pose DrawnPose() const { return DrawPose(transform()); }

 private:
  std::uint64_t creationIndex_;
  bool listed_ = false;
};

}  // namespace engine
