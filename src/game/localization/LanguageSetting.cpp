/*
 * Resolves the text language from a per-run override held in memory, the stored choice and the
 * system, in that order. The stored choice passes the same check when read and when written, so a
 * bad value in the store acts as no choice.
 */
#include "game/localization/LanguageSetting.hpp"

#include "engine/core/Settings.hpp"
#include "game/localization/LocManager.hpp"
#include "platform/SystemLanguage.hpp"

namespace game {

namespace {
std::string g_runLanguage;

bool IsValidChoice(std::string_view choice) {
  if (choice.empty()) return true;
  const Language l = LanguageFromCode(choice);
  // Comparing with the code again admits only the exact short form: "pt" passes, while "pt_BR"
  // maps to a served language but is refused.
  return IsServed(l) && LanguageCode(l) == choice;
}
}  // namespace

std::string LanguageSetting::Choice() {
  std::string stored = engine::Settings::Current().GetString(kKey, "");
  return IsValidChoice(stored) ? stored : std::string();
}

bool LanguageSetting::SetChoice(std::string_view choice) {
  if (!IsValidChoice(choice)) return false;
  engine::Settings::Current().SetString(kKey, std::string(choice));
  g_runLanguage.clear();  // the player's latest word wins over the command line
  // Must come after the store and the override are updated, because LocManager gets its current
  // language from EffectiveLanguage.
  LocManager::RefreshLanguage();
  return true;
}

std::string LanguageSetting::NextChoice(std::string_view choice) {
  if (choice.empty()) return std::string(LanguageCode(kServedLanguages.front()));
  // Stops one short of the end, so the last code, "pt", finds no match and falls through to the
  // empty choice, as an unknown code does.
  for (std::size_t i = 0; i + 1 < kServedLanguages.size(); ++i)
    if (LanguageCode(kServedLanguages[i]) == choice) return std::string(LanguageCode(kServedLanguages[i + 1]));
  return {};
}

std::string LanguageSetting::CycleChoice() {
  std::string next = NextChoice(Choice());
  SetChoice(next);
  return next;
}

std::string LanguageSetting::ChoiceName(std::string_view choice) {
  if (choice.empty()) return LocManager::Get("Settings.LanguageSystem");
  return LocManager::Get("Language." + std::string(choice));
}

void LanguageSetting::SetRunLanguage(std::string code) { g_runLanguage = std::move(code); }

Language LanguageSetting::EffectiveLanguage() {
  if (!g_runLanguage.empty()) return LanguageFromCode(g_runLanguage);
  if (const std::string choice = Choice(); !choice.empty()) return LanguageFromCode(choice);
  return LanguageFromCode(platform::SystemLanguage::Current().Code());
}

}  // namespace game
