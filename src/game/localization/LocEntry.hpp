#pragma once
// One row of the string table: an ID and its text in each of the twelve language columns. Only
// six columns are ever shown (kServedLanguages); the others are kept so an import loses nothing.
#include <map>
#include <span>
#include <string>

#include "game/localization/Language.hpp"

namespace game {

struct LocEntry {
  std::string ID;
  std::string English;
  std::string French;
  std::string Japanese;
  std::string ChineseSimplified;
  std::string ChineseTraditional;
  std::string Korean;
  std::string Indonesian;
  std::string German;
  std::string Spanish;
  std::string Italian;
  std::string Portuguese;
  std::string Russian;
  /// The served columns by language; built on the first Get.
  std::map<Language, std::string> translationMap;

  /// The text for a language as stored (an empty served column stays empty); the English text
  /// for a language that is not served.
  const std::string& Get(Language language);
  /// Builds translationMap from the served columns.
  void PopulateMap();
  /// Empties every language column (and the map built from them).
  void Clear();

  /// A language column: its language, the member holding it, its name in the table asset and its
  /// member name in the spreadsheet export.
  struct Column {
    Language language;
    std::string LocEntry::*text;
    const char* field;
    const char* sheetMember;
  };
  static std::span<const Column> Columns();
};

}  // namespace game
