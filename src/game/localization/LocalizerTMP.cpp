/*
 * Writes localized text into the label or world text on the component's own object. Enabled
 * components register in a shared list, which ApplyAllEnabled walks to refresh them; OnEnable
 * registers and applies, OnDisable takes the component out.
 */
#include "game/localization/LocalizerTMP.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/ui/Label.hpp"
#include "game/localization/LocManager.hpp"
#include "game/localization/PlaceholderFormat.hpp"

namespace game {

namespace {
std::vector<engine::Ref<LocalizerTMP>>& Enabled() {
  static std::vector<engine::Ref<LocalizerTMP>> list;
  return list;
}
}  // namespace

void LocalizerTMP::FindText() {
  if (!text && !worldText) {
    text = GetComponent<engine::Label>();
    if (!text) worldText = GetComponent<engine::WorldText>();
  }
}

void LocalizerTMP::Awake() { FindText(); }

void LocalizerTMP::OnEnable() {
  auto& list = Enabled();
  // Drops dead references and any earlier registration of this component, so it appears once in
  // the list however often it is enabled.
  std::erase_if(list, [this](const engine::Ref<LocalizerTMP>& r) { return !r || r.get() == this; });
  list.emplace_back(this);
  Apply();
}

void LocalizerTMP::OnDisable() {
  std::erase_if(Enabled(), [this](const engine::Ref<LocalizerTMP>& r) { return !r || r.get() == this; });
}

std::string LocalizerTMP::GetFormatedText() {
  std::string out;
  FormatInto(out);
  return out;
}

void LocalizerTMP::FormatInto(std::string& out) {
  FindText();
  const std::string& s = LocManager::Get(locId);
  if (text) LocManager::UpdateTMP(*text);
  if (worldText) LocManager::UpdateTMP(*worldText);
  if (!replaces.empty()) {
    // Placeholders in the prefix and suffix are filled too: "Wave {0}" with replaces {"3"} gives
    // "Wave 3". With no replaces this step is skipped, so "{0}" and even "{{" appear as written.
    out = FormatPlaceholders(preffix + s + suffix, replaces);
    return;
  }
  out.clear();
  out.append(preffix).append(s).append(suffix);
}

void LocalizerTMP::Apply() {
  // Into the kept strings: a label woken again with its text takes no heap block.
  FormatInto(translation);
  if (text) text->text = translation;
  if (worldText) worldText->text = translation;
}

void LocalizerTMP::ApplyAllEnabled() {
  const std::vector<engine::Ref<LocalizerTMP>> list = Enabled();  // Apply may enable or disable others
  // References in the copy can die or be disabled by an earlier Apply, hence both checks on each
  // turn.
  for (const auto& r : list)
    if (r && r->isActiveAndEnabled()) r->Apply();
}

void LocalizerTMP::Fields(engine::FieldVisitor& v) {
  v("locId", locId);
  v("translation", translation);
  v("preffix", preffix);
  v("suffix", suffix);
  v("replaces", replaces);
}

}  // namespace game
