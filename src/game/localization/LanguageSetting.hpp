#pragma once
// Which language the texts are shown in: the run's --lang, else the player's choice (kept in the
// settings store), else the system's language. The choice is "" (follow the system) or the code
// of a served language; the settings screen steps through them with NextChoice.
#include <string>
#include <string_view>

#include "game/localization/Language.hpp"

namespace game {

class LanguageSetting {
 public:
  /// Settings-store key of the player's choice (a string: "" or a served language's code).
  static constexpr const char* kKey = "Loc.Language";

  /// The stored choice: "" or a served code; anything else stored counts as "".
  static std::string Choice();
  /// Stores a choice, drops the run's --lang and switches every localized label over at once.
  /// Anything but "" or a served language's code is refused (false, nothing stored).
  static bool SetChoice(std::string_view choice);
  /// The choice after `choice` in the order "", en, fr, de, es, it, pt, and back to "".
  static std::string NextChoice(std::string_view choice);
  /// Steps the stored choice on (SetChoice(NextChoice(Choice()))) and returns the new one.
  static std::string CycleChoice();
  /// How a choice is shown: the localized "Settings.LanguageSystem" for "", else the language's
  /// own name ("Language.fr": "Français" in every language).
  static std::string ChoiceName(std::string_view choice);

  /// The language of this run, set from --lang (already checked to be served); "" to clear.
  static void SetRunLanguage(std::string code);
  /// The language texts are shown in now (see the top of this file).
  static Language EffectiveLanguage();
};

}  // namespace game
