/*
 * Checks how locale names become two-letter codes, how the first usable one is picked, and in
 * which order the desktop service asks its sources. Environment variables and the command line
 * language are shared by the process, so ScopedEnv restores the former and the tests clear the
 * latter.
 */
#include "platform/DesktopSystemLanguage.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/FixedSystemLanguage.hpp"

namespace platform {
namespace {

TEST(SystemLanguage, NormalisesLocaleNamesToTwoLetterCodes) {
  struct Case {
    const char* locale;
    const char* code;
  };
  const Case cases[] = {
      {"pt_BR.UTF-8", "pt"}, {"pt-BR", "pt"},     {"de_DE@euro", "de"}, {"fr", "fr"},
      {"EN", "en"},          {"Es_mx", "es"},     {"it.UTF-8", "it"},   {"zh_Hant_TW", "zh"},
      {"pt:en", "pt"},       {"", ""},            {"C", ""},            {"C.UTF-8", ""},
      {"POSIX", ""},         {"fil_PH", ""},      {"english", ""},      {"e1", ""},
      {"_BR", ""},           {"\xC3\xA9", ""},
  };
  // The part before the first separator must be exactly two ASCII letters and comes out in lower
  // case. So Es_mx gives es, while fil_PH is too long, e1 has a digit, and the two bytes of an
  // accented letter are no ASCII letters.
  for (const Case& c : cases) EXPECT_EQ(NormalizeLanguageCode(c.locale), c.code) << "'" << c.locale << "'";
}

TEST(SystemLanguage, FirstCandidateNamingALanguageWins) {
  struct Case {
    std::vector<std::string> candidates;
    const char* code;
  };
  const Case cases[] = {
      {{"de", "fr_FR.UTF-8"}, "de"},
      {{"", "C", "fr_FR.UTF-8", "de"}, "fr"},
      {{"POSIX", "C.UTF-8"}, "en"},
      {{}, "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(PickLanguage(c.candidates), c.code);
}

/// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv or unsetenv runs, since either may invalidate the
    // pointer from getenv. An unset variable leaves old_ empty, which differs from one set to an
    // empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Not a copy: the name must outlive this object, as the string literals used here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SystemLanguage, DesktopPrecedenceIsOptionThenVariableThenLocale) {
  // These can outrank LANG in the usual locale rules, so they are cleared to leave LANG as the
  // only locale source.
  ScopedEnv language("LANGUAGE", nullptr), all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
  ScopedEnv lang("LANG", "es_ES.UTF-8"), own("BLINKBOW_LANG", "fr_CA");

  DesktopSystemLanguage::SetCommandLineLanguage("pt-BR");
  EXPECT_EQ(DesktopSystemLanguage().Code(), "pt");
  DesktopSystemLanguage::SetCommandLineLanguage("");
  EXPECT_EQ(DesktopSystemLanguage().Code(), "fr");
  {
    ScopedEnv cleared("BLINKBOW_LANG", nullptr);
    // Each check makes a new object, because one object keeps its first answer. When the block
    // ends both variables get back the values set at the top, which the last check relies on.
    EXPECT_EQ(DesktopSystemLanguage().Code(), "es");
    ScopedEnv c("LANG", "C");
    EXPECT_EQ(DesktopSystemLanguage().Code(), "en");
  }
  // A value that names no language falls through to the next source.
  DesktopSystemLanguage::SetCommandLineLanguage("klingon");
  EXPECT_EQ(DesktopSystemLanguage().Code(), "fr");
  DesktopSystemLanguage::SetCommandLineLanguage("");
}

TEST(SystemLanguage, DesktopAnswerIsKeptForTheRun) {
  ScopedEnv own("BLINKBOW_LANG", "de");
  DesktopSystemLanguage::SetCommandLineLanguage("");
  DesktopSystemLanguage language;
  EXPECT_EQ(language.Code(), "de");
  ScopedEnv changed("BLINKBOW_LANG", "it");
  EXPECT_EQ(language.Code(), "de");
  DesktopSystemLanguage::SetCommandLineLanguage("");  // a new option value starts over
  EXPECT_EQ(language.Code(), "it");
}

TEST(SystemLanguage, BoundFormIsCurrent) {
  FixedSystemLanguage fixed("ja");
  SystemLanguage::Bind(&fixed);
  EXPECT_EQ(SystemLanguage::Current().Code(), "ja");
  SystemLanguage::Bind(nullptr);
  EXPECT_NE(&SystemLanguage::Current(), &fixed);
  EXPECT_EQ(fixed.lookups, 1);
}

}  // namespace
}  // namespace platform
