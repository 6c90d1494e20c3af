#pragma once
// The desktop's language, first of: the --lang option, $BLINKBOW_LANG, the user's preferred
// locales (SDL), $LC_ALL, $LC_MESSAGES, $LANG; "en" when none names a language.
//
// The answer is worked out once and then kept: labels switch their font once per run, so the
// language must not change under them.
#include <string>
#include <vector>

#include "platform/SystemLanguage.hpp"

namespace platform {

class DesktopSystemLanguage : public SystemLanguage {
 public:
  /// The --lang value; empty when not given. Call before the first lookup (it also drops the
  /// answer kept so far, for every instance).
  static void SetCommandLineLanguage(std::string lang);

  std::string Code() override;

  /// The candidates in order of precedence, as read now (for diagnostics and tests).
  static std::vector<std::string> Candidates();

 private:
  std::string cached_;
  unsigned cachedGeneration_ = 0;
};

}  // namespace platform
