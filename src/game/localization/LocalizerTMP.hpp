#pragma once
// Fills the text on its own object (a UI Label, else a WorldText) from the string table each
// time it is enabled: prefix + the ID's text + suffix, with "{0}", "{1}", ... taken from
// `replaces` when it has values, and the label switched to the language's font.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Label;
class WorldText;
}  // namespace engine

namespace game {

class LocalizerTMP : public engine::Component {
 public:
  ENGINE_COMPONENT(LocalizerTMP)

  /// The label on this object; found when the component wakes.
  engine::Ref<engine::Label> text;
  /// Used when the object has no Label.
  engine::Ref<engine::WorldText> worldText;
  std::string locId;
  /// The last text applied (for looking at in dumps); never read.
  std::string translation;
  std::string preffix;
  std::string suffix;
  std::vector<std::string> replaces;

  /// Sets the label's text to GetFormatedText().
  void Apply();
  /// The ID's text with prefix, suffix and placeholders; switches the label's font.
  std::string GetFormatedText();

  /// Applies every enabled localizer again (after a language change).
  static void ApplyAllEnabled();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void FindText();
  /// GetFormatedText into `out`, in its room.
  void FormatInto(std::string& out);
};

}  // namespace game
