#pragma once
// A renderer's own material instance: named float properties and texture offsets that the
// renderer draws with ("_MainTex" scrolls a sprite's texture, "_Position" moves the band edge of
// a shape's solid two-colour fill). A property that was never set reads as its fallback.
#include <map>
#include <string>

#include "engine/core/Vector.hpp"

namespace engine {

class Material {
 public:
  float GetFloat(const std::string& name, float fallback = 0.0f) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
  }
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }

  Vector2 GetTextureOffset(const std::string& name) const {
    auto it = offsets_.find(name);
    return it == offsets_.end() ? Vector2{} : it->second;
  }
  void SetTextureOffset(const std::string& name, Vector2 offset) { offsets_[name] = offset; }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Vector2> offsets_;
};

}  // namespace engine
