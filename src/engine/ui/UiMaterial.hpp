#pragma once
// How a UI graphic is shaded beyond its colour. The default material draws as is; the grayscale
// material draws colours as their luminance (sprites through their grey copy, see Sprite).
#include <string>

#include "engine/core/Fields.hpp"
#include "engine/core/Vector.hpp"

namespace engine {

struct UiMaterial {
  std::string name;
  bool grayscale = false;

  bool isDefault() const { return !grayscale; }
  static UiMaterial Default() { return {}; }
  static UiMaterial Grayscale() { return {"Grayscale", true}; }
  bool operator==(const UiMaterial&) const = default;

  /// The colour as this material draws it.
  Color Apply(const Color& c) const {
    if (!grayscale) return c;
    float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {y, y, y, c.a};
  }

  void Fields(FieldVisitor& v) {
    v("name", name);
    v("grayscale", grayscale);
  }
};

}  // namespace engine
