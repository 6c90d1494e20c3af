#pragma once
// The string table: entries in import order, looked up by ID in a language, and the two font
// sets with the rule which language gets which. The ID map, each entry's language map and the
// language-to-font map are built on first use.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/localization/Language.hpp"
#include "game/localization/LocEntry.hpp"
#include "game/localization/TMPFontMaterialMap.hpp"

namespace game {

/// What an import took and left, for the authoring tool's message.
struct LocImportReport {
  /// Elements of the document's array, kept or not.
  std::size_t elements = 0;
  /// Elements that are no object, or whose first member is missing, null or empty.
  std::size_t dropped = 0;
  /// IDs met again after their first entry (lookups serve the first one).
  std::vector<std::string> duplicateIds;
  /// Why the import failed; empty on success.
  std::string error;
};

class LocalizationData {
 public:
  /// Stored with the table; no lookup consults it (the player's choice lives in LanguageSetting).
  Language languageOverride = Language::Unknown;
  /// English and every language without a font set of its own.
  TMPFontMaterialMap defaultFont = TMPFontMaterialMap::ForFontSet(0);
  /// Portuguese, French, Spanish and German.
  TMPFontMaterialMap liberationSans = TMPFontMaterialMap::ForFontSet(1);
  /// Where the spreadsheet's export is fetched from by hand; the game never fetches it.
  std::string googleSheetsEndpoint;
  std::vector<LocEntry> locEntries;

  /// The text for an ID in the current language; "" for an ID that is not in the table. The
  /// reference is into the table (no copy): valid until the table changes.
  const std::string& Get(std::string_view id);
  const std::string& Get(std::string_view id, Language language);
  bool HasLoc(std::string_view id);
  static Language CurrentLanguage();

  /// The font set of the current language.
  const TMPFontMaterialMap& GetFontMaterialMap();
  /// The font set of a language: its entry in LanguageToFontMap, else defaultFont.
  const TMPFontMaterialMap& FontMaterialMapFor(Language language);
  /// Unknown and English -> defaultFont; Portuguese, French, Spanish, German -> liberationSans.
  std::map<Language, const TMPFontMaterialMap*> LanguageToFontMap();

  /// Replaces the entries with those of a spreadsheet export: a JSON array of objects, each
  /// element's first member the ID and the language columns under their sheet names (LocEntry::
  /// Columns). Elements that are no object or have no ID are dropped; a document whose root is
  /// no array fails and leaves the entries empty.
  bool ParseFromJSONString(std::string_view jsonString, LocImportReport* report = nullptr);
  /// Builds the ID lookup and every entry's language map now (at load) rather than on the first
  /// lookup in play. Entries added later are still found: the lookup is rebuilt when stale.
  void BuildLookups();

 private:
  LocEntry* Find(std::string_view id);

  /// Hashes IDs as views, so a lookup by a literal makes no string.
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  std::unordered_map<std::string, std::size_t, IdHash, std::equal_to<>> _entriesMap;  // ID -> index into locEntries
  bool entriesMapBuilt_ = false;
  std::size_t mappedEntries_ = 0;  // locEntries.size() when _entriesMap was built
  // Member pointers, so a copied table points into its own font sets.
  std::map<Language, TMPFontMaterialMap LocalizationData::*> _languageFontMap;
};

}  // namespace game
