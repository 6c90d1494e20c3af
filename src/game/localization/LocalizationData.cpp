/*
 * Looks up texts by ID and language, picks the font set for a language, and replaces the entries
 * from a spreadsheet export. Lookups go through a map from ID to index in locEntries, which Find
 * rebuilds when the entry count no longer matches. The current language comes from LocManager.
 */
#include "game/localization/LocalizationData.hpp"

#include <nlohmann/json.hpp>

#include "game/localization/LocManager.hpp"

namespace game {

namespace {
using OrderedJson = nlohmann::ordered_json;

// Cells are text; a number (or anything else but null) is kept as it is written.
std::string CellText(const OrderedJson& cell) {
  if (cell.is_string()) return cell.get<std::string>();
  if (cell.is_null()) return {};
  // The JSON spelling of the value: the number 12 becomes "12", true becomes "true".
  return cell.dump();
}
}  // namespace

const std::string& LocalizationData::Get(std::string_view id) { return Get(id, CurrentLanguage()); }

const std::string& LocalizationData::Get(std::string_view id, Language language) {
  // Static, so the reference returned for an unknown ID stays valid after the call.
  static const std::string kNone;
  LocEntry* entry = Find(id);
  return entry ? entry->Get(language) : kNone;
}

bool LocalizationData::HasLoc(std::string_view id) { return Find(id) != nullptr; }

Language LocalizationData::CurrentLanguage() { return LocManager::CurrentLanguage(); }

void LocalizationData::BuildLookups() {
  _entriesMap.clear();
  _entriesMap.reserve(locEntries.size());
  for (std::size_t i = 0; i < locEntries.size(); ++i) _entriesMap.emplace(locEntries[i].ID, i);  // first wins
  entriesMapBuilt_ = true;
  mappedEntries_ = locEntries.size();
  for (LocEntry& e : locEntries) e.PopulateMap();
}

LocEntry* LocalizationData::Find(std::string_view id) {
  // Staleness is judged by the entry count alone. Appended entries are noticed, but after changing
  // an ID in place or reordering the list BuildLookups must be called.
  if (!entriesMapBuilt_ || mappedEntries_ != locEntries.size()) {
    _entriesMap.clear();
    for (std::size_t i = 0; i < locEntries.size(); ++i) _entriesMap.emplace(locEntries[i].ID, i);  // first wins
    entriesMapBuilt_ = true;
    mappedEntries_ = locEntries.size();
  }
  const auto it = _entriesMap.find(id);
  return it != _entriesMap.end() && it->second < locEntries.size() ? &locEntries[it->second] : nullptr;
}

std::map<Language, const TMPFontMaterialMap*> LocalizationData::LanguageToFontMap() {
  if (_languageFontMap.empty()) {
    _languageFontMap[Language::Unknown] = &LocalizationData::defaultFont;
    _languageFontMap[Language::English] = &LocalizationData::defaultFont;
    for (Language l : {Language::Portuguese, Language::French, Language::Spanish, Language::German})
      _languageFontMap[l] = &LocalizationData::liberationSans;
  }
  std::map<Language, const TMPFontMaterialMap*> out;
  // Resolves the member pointers against this table, so the returned pointers hold no longer than
  // the table itself.
  for (const auto& [language, member] : _languageFontMap) out[language] = &(this->*member);
  return out;
}

const TMPFontMaterialMap& LocalizationData::FontMaterialMapFor(Language language) {
  const auto map = LanguageToFontMap();
  const auto it = map.find(language);
  return it != map.end() ? *it->second : defaultFont;
}

const TMPFontMaterialMap& LocalizationData::GetFontMaterialMap() { return FontMaterialMapFor(CurrentLanguage()); }

bool LocalizationData::ParseFromJSONString(std::string_view jsonString, LocImportReport* report) {
  LocImportReport local;
  LocImportReport& r = report ? *report : local;
  r = {};
  // The old entries go before parsing starts, so a failed import leaves the table empty rather
  // than half replaced.
  locEntries.clear();
  _entriesMap.clear();
  entriesMapBuilt_ = false;

  OrderedJson root;
  try {
    root = OrderedJson::parse(jsonString);
  } catch (const OrderedJson::exception& e) {
    r.error = e.what();
    return false;
  }
  if (!root.is_array()) {
    r.error = "the document is not a JSON array of entries";
    return false;
  }
  std::unordered_map<std::string, bool> seen;
  for (const OrderedJson& element : root) {
    ++r.elements;
    if (!element.is_object() || element.empty()) {
      ++r.dropped;
      continue;
    }
    LocEntry entry;
    // The ID is the first member whatever its name, which depends on ordered_json keeping the
    // document's order; a sorting JSON type would pick the alphabetically first one.
    entry.ID = CellText(element.begin().value());
    if (entry.ID.empty()) {
      ++r.dropped;
      continue;
    }
    for (const LocEntry::Column& c : LocEntry::Columns())
      if (const auto cell = element.find(c.sheetMember); cell != element.end()) entry.*c.text = CellText(*cell);
    // Duplicates are noted but kept. IDs A, B, A give three entries and duplicateIds {A}, and a
    // lookup of A finds index 0.
    if (!seen.emplace(entry.ID, true).second) r.duplicateIds.push_back(entry.ID);
    locEntries.push_back(std::move(entry));
  }
  BuildLookups();
  return true;
}

}  // namespace game
