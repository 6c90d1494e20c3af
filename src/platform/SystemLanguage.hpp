#pragma once
// The language the player's texts are shown in, as a two-letter lower-case code ("en", "pt").
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// The language part of a locale name, lower case: "pt_BR.UTF-8" -> "pt", "de-AT" -> "de",
/// "FR" -> "fr". Empty when the text names no two-letter language ("", "C", "POSIX", "fil_PH").
std::string NormalizeLanguageCode(std::string_view locale);

/// The first candidate that names a language, normalised; "en" when none does.
std::string PickLanguage(std::span<const std::string> candidates);

class SystemLanguage {
 public:
  static constexpr const char* kDefault = "en";

  virtual ~SystemLanguage() = default;
  /// Never empty.
  virtual std::string Code() = 0;

  /// The service of this run; a process-wide DesktopSystemLanguage until one is bound.
  static SystemLanguage& Current();
  /// nullptr goes back to the desktop form. The bound object must outlive its binding.
  static void Bind(SystemLanguage* language);
};

}  // namespace platform
