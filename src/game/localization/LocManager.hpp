#pragma once
// The one access point to the string table: strings by ID in the current language, and the
// per-language font switch of text labels. The table is the built-in asset "Localization Data",
// loaded on first use; while it is missing or broken every lookup answers "" and the next access
// looks for it again.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "game/localization/Language.hpp"

namespace engine {
class Label;
class WorldText;
}  // namespace engine

namespace game {

class LocalizationData;

class LocManager {
 public:
  /// The table, or nullptr while there is none.
  static LocalizationData* locData();
  /// Into the table (no copy): valid until the table is replaced or the language changes it.
  static const std::string& Get(std::string_view id);
  static const std::string& Get(std::string_view id, Language overrideLanguage);
  static bool HasLoc(std::string_view id);

  /// Switches a label to the current language's font, keeping its look (plain, outline, drop
  /// outline, shadow). Once per label: later calls for the same label do nothing, unless the
  /// language changes (RefreshLanguage). Labels are authored in the default font set.
  static void UpdateTMP(engine::Label& text);
  static void UpdateTMP(engine::WorldText& text);

  static Language CurrentLanguage();
  /// Replaces the table (tests); nullptr makes the next access load the asset again.
  static void _SetLocData(std::unique_ptr<LocalizationData> data);

  /// "hh:mm:ss", each at least two digits; the hours of the span's day (whole days are not
  /// shown). A negative span shows its parts with a minus sign ("-01:-02:-03").
  static std::string ParseTimespan(std::chrono::milliseconds t);

  /// After a language change: every label switched so far takes the new language's font (with
  /// the look it was authored with), and every enabled LocalizerTMP fills its label again.
  static void RefreshLanguage();
};

}  // namespace game
