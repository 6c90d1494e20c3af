/*
 * Converts between language codes and Language values through one small table. The served-language
 * list decides which of them count as usable, and the request fallback, the message text and the
 * per-language file names are all built from these two sources.
 */
#include "game/localization/Language.hpp"

#include <algorithm>

#include "platform/SystemLanguage.hpp"

namespace game {

namespace {
struct CodeOf {
  Language language;
  std::string_view code;
};
// Chinese has one code for both scripts once a locale is cut to its language: simplified wins.
constexpr CodeOf kCodes[] = {
    {Language::English, "en"},   {Language::French, "fr"},     {Language::Japanese, "ja"},
    {Language::ChineseSimplified, "zh"}, {Language::Korean, "ko"}, {Language::Indonesian, "id"},
    {Language::German, "de"},    {Language::Spanish, "es"},    {Language::Italian, "it"},
    {Language::Portuguese, "pt"}, {Language::Russian, "ru"},
};
}  // namespace

bool IsServed(Language language) {
  return std::find(kServedLanguages.begin(), kServedLanguages.end(), language) != kServedLanguages.end();
}

Language LanguageFromCode(std::string_view code) {
  const std::string normalised = platform::NormalizeLanguageCode(code);
  for (const CodeOf& c : kCodes)
    if (c.code == normalised) return c.language;
  return Language::Unknown;
}

std::string_view LanguageCode(Language language) {
  // The table has no row for the traditional script, so the search below would return an empty
  // code. The mapping is one-way: "zh" reads back as ChineseSimplified.
  if (language == Language::ChineseTraditional) return "zh";
  for (const CodeOf& c : kCodes)
    if (c.language == language) return c.code;
  return {};
}

std::string ServedLanguageCodes() {
  std::string out;
  for (Language l : kServedLanguages) {
    if (!out.empty()) out += ", ";
    out += LanguageCode(l);
  }
  return out;
}

std::string ServedCodeFor(std::string_view requested, std::string& note) {
  const Language l = LanguageFromCode(requested);
  // Unknown is not in the served list, so an unrecognised code takes the same English fallback as
  // a known but unserved one. When the request is served, note is left untouched.
  if (IsServed(l)) return std::string(LanguageCode(l));
  note = "language '" + std::string(requested) + "' is not served; the served languages are " + ServedLanguageCodes() +
         " (showing English)";
  return std::string(LanguageCode(Language::English));
}

std::string LocalizedFileName(std::string_view fileName, Language language) {
  std::string name(fileName);
  if (language == Language::English || !IsServed(language)) return name;
  const std::size_t dot = name.rfind('.');
  const std::string suffix = "." + std::string(LanguageCode(language));
  // Only the last dot counts, so "a.b.html" in French becomes "a.b.fr.html". A name without a dot,
  // or with just a leading one, takes the suffix at its end: ".config" becomes ".config.fr".
  if (dot == std::string::npos || dot == 0) return name + suffix;
  return name.insert(dot, suffix);
}

}  // namespace game
