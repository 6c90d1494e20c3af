#pragma once
// A light as scenes describe it. The flat look of the game has no lighting: a light only carries
// its settings, of which the game changes the shadow strength (the low frame-rate guard fades
// shadows out and then switches them off).
#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace engine {

enum class LightType { Directional, Point, Spot };
template <>
struct EnumNames<LightType> {
  static constexpr std::string_view names[] = {"Directional", "Point", "Spot"};
};
enum class LightShadows { None, Hard, Soft };
template <>
struct EnumNames<LightShadows> {
  static constexpr std::string_view names[] = {"None", "Hard", "Soft"};
};

class Light final : public Component {
 public:
  ENGINE_COMPONENT(Light)

  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 1.0f;  ///< 0..1

  void Fields(FieldVisitor& v) override {
    v("lightType", type);  // "type" names the component in files
    v("color", color);
    v("intensity", intensity);
    v("shadows", shadows);
    v("shadowStrength", shadowStrength);
  }
  void SetShadowStrength(float strength) { shadowStrength = Mathf::Clamp01(strength); }
};

}  // namespace engine
