#pragma once
// A figure's outline: a rim of one colour around every shape that has joined it. The shapes of the
// object's own tree join when it wakes; attached pieces (worn equipment) join through AddRenderer
// and show the rim after the next Refresh. Each shape's own rim comes back when the effect is
// switched off or removed.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class ShapeRenderer;
}

namespace game {

class OutlineEffect : public engine::Component {
 public:
  ENGINE_COMPONENT(OutlineEffect)

  engine::Color color = engine::Color::white();
  float width = 0.04f;  // local units of each shape

  void AddRenderer(engine::ShapeRenderer* renderer);
  /// Gives every joined shape that still exists the rim (or its own, while switched off).
  void Refresh();
  /// Joined shapes that still exist.
  int RendererCount() const;

  void Awake() override;
  void OnEnable() override { Apply(true); }
  void OnDisable() override { Apply(false); }
  void Fields(engine::FieldVisitor& v) override;

 private:
  void Apply(bool on);

  struct Member {
    engine::Ref<engine::ShapeRenderer> renderer;
    engine::Color ownColor;
    float ownWidth = 0.0f;
  };
  std::vector<Member> members_;
};

}  // namespace game
