/*
 * Reduces locale names to two-letter codes, picks the first usable one from a list, and hands out
 * the bound language service or a desktop fallback.
 */
#include "platform/SystemLanguage.hpp"

#include "platform/DesktopSystemLanguage.hpp"

namespace platform {

namespace {
SystemLanguage* g_current = nullptr;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

std::string NormalizeLanguageCode(std::string_view locale) {
  // language[_territory][.codeset][@modifier], BCP 47 "pt-BR", or a LANGUAGE-style list "pt:en".
  const std::size_t end = locale.find_first_of("_-.@:");
  // Without a separator end is npos and substr takes the whole text, so "FR" arrives here
  // complete.
  const std::string_view language = locale.substr(0, end);
  if (language.size() != 2 || !IsAsciiLetter(language[0]) || !IsAsciiLetter(language[1])) return {};
  std::string code(language);
  // ASCII cases differ only in bit 0x20: 'P' (0x50) becomes 'p' (0x70), and a lower-case letter
  // keeps its value.
  for (char& c : code) c = static_cast<char>(c | 0x20);  // ASCII letters only, checked above
  return code;
}

std::string PickLanguage(std::span<const std::string> candidates) {
  for (const std::string& candidate : candidates) {
    std::string code = NormalizeLanguageCode(candidate);
    if (!code.empty()) return code;
  }
  return SystemLanguage::kDefault;
}

SystemLanguage& SystemLanguage::Current() {
  static DesktopSystemLanguage fallback;
  return g_current ? *g_current : fallback;
}
void SystemLanguage::Bind(SystemLanguage* language) { g_current = language; }

}  // namespace platform
