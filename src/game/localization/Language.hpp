#pragma once
// The languages the string table has columns for, and the six it serves. The platform names a
// language by its two-letter code; everything here speaks Language values.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Fields.hpp"

namespace game {

/// A system language as the table knows it; every other language is Unknown.
enum class Language : int32_t {
  English,
  French,
  Japanese,
  ChineseSimplified,
  ChineseTraditional,
  Korean,
  Indonesian,
  German,
  Spanish,
  Italian,
  Portuguese,
  Russian,
  Unknown,
};

/// The languages whose columns are shown; every other language is shown the English column.
inline constexpr std::array<Language, 6> kServedLanguages = {Language::English, Language::French,
                                                             Language::German,  Language::Spanish,
                                                             Language::Italian, Language::Portuguese};

bool IsServed(Language language);
/// "fr" -> French, "pt" -> Portuguese, "zh" -> ChineseSimplified; Unknown for other or empty codes.
/// The code is normalised first, so "pt_BR.UTF-8" and "FR" work too.
Language LanguageFromCode(std::string_view code);
/// The two-letter code of a language; "" for Unknown.
std::string_view LanguageCode(Language language);
/// The served languages' codes, for messages: "en, fr, de, es, it, pt".
std::string ServedLanguageCodes();

/// The served code a requested language is shown in: its own code when served ("pt_BR" -> "pt"),
/// else "en" with `note` set to one line naming the served languages.
std::string ServedCodeFor(std::string_view requested, std::string& note);

/// A per-language copy of an asset file: "privacy.html" in French is "privacy.fr.html". English
/// and every language that is not served keep the plain name.
std::string LocalizedFileName(std::string_view fileName, Language language);

}  // namespace game

template <>
struct engine::EnumNames<game::Language> {
  static constexpr std::string_view names[] = {"English",    "French",  "Japanese", "ChineseSimplified",
                                               "ChineseTraditional", "Korean", "Indonesian", "German",
                                               "Spanish",    "Italian", "Portuguese", "Russian", "Unknown"};
};
