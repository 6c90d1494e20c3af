#include "game/localization/LocManager.hpp"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "engine/assets/AssetPaths.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/ui/Label.hpp"
#include "game/localization/LanguageSetting.hpp"
#include "game/localization/LocalizationAsset.hpp"
#include "game/localization/LocalizationData.hpp"
#include "game/localization/LocalizerTMP.hpp"

namespace game {

namespace {
std::unique_ptr<LocalizationData> g_locData;
std::string g_lastLoadError;  // a broken table is reported once, not on every lookup

// The labels whose font was switched, by handle slot: a slot holds one live label at a time,
// and the generation tells a reused slot from the label that was switched. The look found at
// the first switch is kept so a language change can switch the label again.
struct Switched {
  uint32_t generation = 0;
  engine::Ref<engine::Component> label;
  TMPFontMaterialMap::FontStyle style = TMPFontMaterialMap::FontStyle::DEFAULT;
};
std::unordered_map<uint32_t, Switched>& TMPsUpdated() {
  static std::unordered_map<uint32_t, Switched> set;
  return set;
}

void ApplyFont(LocalizationData& data, TMPFontMaterialMap::FontStyle style, int& fontSet, engine::TextStyle& look) {
  const TMPFontMaterialMap& target = data.GetFontMaterialMap();
  fontSet = target.GetFont();
  look = target.GetFontMaterial(style).style;
}

void SwitchOnce(engine::Component& label, int& fontSet, engine::TextStyle& look) {
  LocalizationData* data = LocManager::locData();
  if (!data) return;  // no table, no font sets: try again when there is one
  Switched& entry = TMPsUpdated()[label.handleSlot()];
  if (entry.generation == label.handleGeneration() && entry.label) return;
  // Labels are authored in the default font, so the English set names their look.
  const TMPFontMaterialMap& english = data->FontMaterialMapFor(Language::English);
  entry = {label.handleGeneration(), engine::Ref<engine::Component>(&label), english.GetFontStyle({fontSet, look})};
  ApplyFont(*data, entry.style, fontSet, look);
}
}  // namespace

LocalizationData* LocManager::locData() {
  if (g_locData) return g_locData.get();
  std::string error;
  g_locData = LoadLocalizationAsset(engine::AssetPaths::Root(), error);
  if (!g_locData && error != g_lastLoadError) {
    std::fprintf(stderr, "localization: no string table (%s); texts stay empty\n", error.c_str());
    g_lastLoadError = error;
  }
  return g_locData.get();
}

const std::string& LocManager::Get(std::string_view id) { return Get(id, CurrentLanguage()); }

const std::string& LocManager::Get(std::string_view id, Language overrideLanguage) {
  static const std::string kNone;
  LocalizationData* data = locData();
  return data ? data->Get(id, overrideLanguage) : kNone;
}

bool LocManager::HasLoc(std::string_view id) {
  LocalizationData* data = locData();
  return data && data->HasLoc(id);
}

void LocManager::UpdateTMP(engine::Label& text) { SwitchOnce(text, text.fontSet, text.style); }
void LocManager::UpdateTMP(engine::WorldText& text) { SwitchOnce(text, text.fontSet, text.style); }

Language LocManager::CurrentLanguage() { return LanguageSetting::EffectiveLanguage(); }

void LocManager::_SetLocData(std::unique_ptr<LocalizationData> data) {
  g_locData = std::move(data);
  g_lastLoadError.clear();
}

std::string LocManager::ParseTimespan(std::chrono::milliseconds t) {
  using namespace std::chrono;
  // The parts of the span as a clock shows them: truncated towards zero, days dropped.
  const long long hours = duration_cast<std::chrono::hours>(t).count() % 24;
  const long long minutes = duration_cast<std::chrono::minutes>(t).count() % 60;
  const long long secs = duration_cast<std::chrono::seconds>(t).count() % 60;
  auto part = [](long long v) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, v < 0 ? "-%02lld" : "%02lld", std::llabs(v));
    return std::string(buffer);
  };
  return part(hours) + ":" + part(minutes) + ":" + part(secs);
}

void LocManager::RefreshLanguage() {
  if (LocalizationData* data = locData()) {
    for (auto it = TMPsUpdated().begin(); it != TMPsUpdated().end();) {
      engine::Component* c = it->second.label.get();
      if (!c) {
        it = TMPsUpdated().erase(it);
        continue;
      }
      if (auto* label = dynamic_cast<engine::Label*>(c)) ApplyFont(*data, it->second.style, label->fontSet, label->style);
      if (auto* world = dynamic_cast<engine::WorldText*>(c)) ApplyFont(*data, it->second.style, world->fontSet, world->style);
      ++it;
    }
  }
  LocalizerTMP::ApplyAllEnabled();
}

}  // namespace game
