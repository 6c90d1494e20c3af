#pragma once
// A sprite or a flat colour filling its rect; optionally cut to a fraction (bars, timers).
#include <string_view>

#include "engine/render/Mesh.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Sprite.hpp"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

template <>
struct EnumNames<ImageType> {
  static constexpr std::string_view names[] = {"Simple", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::string_view names[] = {"Horizontal", "Vertical"};
};

class Image : public Graphic {
 public:
  ENGINE_COMPONENT(Image)

  /// No sprite (no name, no texture): the rect is filled with `color`.
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// 0: the fill grows from the left (Horizontal) or bottom (Vertical) edge; 1: from the right or top.
  int fillOrigin = 0;
  /// Filled only: the shown fraction, 0..1 (clamped when drawn).
  float fillAmount = 1.0f;
  /// Fits the sprite inside the rect at its own aspect, centred.
  bool preserveAspect = false;

  /// The part of the local rect (as of the last layout) that is drawn, and the matching uv part
  /// of the sprite.
  void DrawnPart(const RenderBackend* backend, RectF& localRect, RectF& uv);
  void Draw(RenderBackend& backend, float groupAlpha) override;
  void Fields(FieldVisitor& v) override;

 private:
};

}  // namespace engine
