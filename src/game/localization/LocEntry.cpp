/*
 * Links each language to its text member through one table of member pointers, which filling the
 * map and clearing the row both walk. Lookups read copies held in the map, so a column edited
 * after the first lookup shows only once PopulateMap or Clear has run.
 */
#include "game/localization/LocEntry.hpp"

namespace game {

namespace {
constexpr LocEntry::Column kColumns[] = {
    {Language::English, &LocEntry::English, "English", "English"},
    {Language::French, &LocEntry::French, "French", "French"},
    {Language::Japanese, &LocEntry::Japanese, "Japanese", "Japanese"},
    {Language::ChineseSimplified, &LocEntry::ChineseSimplified, "ChineseSimplified", "simplified Chinese"},
    {Language::ChineseTraditional, &LocEntry::ChineseTraditional, "ChineseTraditional", "traditional Chinese"},
    {Language::Korean, &LocEntry::Korean, "Korean", "Korean"},
    {Language::Indonesian, &LocEntry::Indonesian, "Indonesian", "Bahasa (Indonesia)"},
    {Language::German, &LocEntry::German, "German", "German"},
    {Language::Spanish, &LocEntry::Spanish, "Spanish", "Spanish"},
    {Language::Italian, &LocEntry::Italian, "Italian", "Italian"},
    {Language::Portuguese, &LocEntry::Portuguese, "Portuguese", "Portuguese [pt]"},
    {Language::Russian, &LocEntry::Russian, "Russian", "Russian"},
};
}  // namespace

std::span<const LocEntry::Column> LocEntry::Columns() { return kColumns; }

void LocEntry::PopulateMap() {
  translationMap.clear();
  for (const Column& c : kColumns)
    if (IsServed(c.language)) translationMap[c.language] = this->*c.text;
}

const std::string& LocEntry::Get(Language language) {
  // An empty map means not built yet; a built one has six entries even when their texts are empty.
  if (translationMap.empty()) PopulateMap();
  const auto it = translationMap.find(language);
  // English is a served column, so its key exists here and the index inserts nothing. The returned
  // reference lasts until the map is cleared or rebuilt.
  return it != translationMap.end() ? it->second : translationMap[Language::English];
}

void LocEntry::Clear() {
  for (const Column& c : kColumns) (this->*c.text).clear();
  translationMap.clear();
}

}  // namespace game
