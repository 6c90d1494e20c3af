#pragma once
// A floating text that pops, rises one unit and fades out, then returns to the pool at 1.5 s.
#include <string>

#include "game/effects/EffectObject.hpp"

namespace engine {
class WorldText;
}

namespace game {

class TextFadeEffectObject : public EffectObject {
 public:
  ENGINE_COMPONENT(TextFadeEffectObject)
  engine::Ref<engine::WorldText> text;

  /// World units of font height per point of text size.
  static constexpr float kWorldUnitsPerSize = 0.1f;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void SetText(const std::string& value);
  void SetText(int value);
  void SetSize(float size);

 protected:
  void Appear() override;

 private:
  engine::Vector3 labelRestPosition_;
  engine::Vector3 labelRestScale_{1, 1, 1};
};

}  // namespace game
