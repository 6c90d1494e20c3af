#pragma once
// Creates every short-lived visual by template name from the object pool. The most recently
// created manager serves the static calls; the name -> template cache survives scene loads.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Quaternion.hpp"

namespace engine {
class Template;
}

namespace game {

class EffectObject;
class TextFadeEffectObject;

class EffectsManager : public engine::Component {
 public:
  ENGINE_COMPONENT(EffectsManager)
  /// Effect templates; an effect's name is its template's name.
  std::vector<engine::TemplateRef> effectPrefabs;
  /// Instances of each effect built ahead, as many as play shows at once.
  int reservePerEffect = 3;
  struct Reserve {
    std::string effect;
    int count = 0;
    void Fields(engine::FieldVisitor& v) {
      v("effect", effect);
      v("count", count, engine::FieldRange{0.0f, 64.0f});
    }
  };
  /// Counts for the effects play shows more (or fewer) of at once than reservePerEffect.
  std::vector<Reserve> reserves;

  static EffectsManager* Instance();

  void Fields(engine::FieldVisitor& v) override {
    v("effectPrefabs", effectPrefabs);
    v("reservePerEffect", reservePerEffect, engine::FieldRange{0.0f, 64.0f});
    v("reserves", reserves);
  }
  void Awake() override;
  void OnDestroy() override;

  /// The spawned effect, or nullptr when no template has that name.
  static EffectObject* CreateEffect(const std::string& id, const engine::Vector3& pos, const engine::Quaternion& rotation);
  /// Faces the effect's forward axis along faceNormal, up towards world up.
  static EffectObject* CreateEffect(const std::string& id, const engine::Vector3& pos, const engine::Vector3& faceNormal);
  /// A floating text one unit nearer the camera than pos, tilted at random.
  static TextFadeEffectObject* CreateTextFadeEffect(const std::string& text, const engine::Vector3& pos, bool isSuper,
                                                    float textSize = 10.0f);

  /// Templates already looked up, by effect name; filled as a manager wakes (its own effects)
  /// and on first use (others), survives scene loads.
  static inline std::map<std::string, const engine::Template*> effectsMap;
  /// Template-list searches done so far (each name is searched once).
  static int searchesPerformed;
  static void ClearCache();

 private:
  static const engine::Template* Find(const std::string& id);
};

}  // namespace game
