#include "platform/DesktopSystemLanguage.hpp"

#include <SDL.h>
#include <cstdlib>

namespace platform {

namespace {
std::string g_commandLine;
unsigned g_generation = 1;  // instances start at 0, so the first lookup always resolves

void AddEnv(std::vector<std::string>& out, const char* name) {
  if (const char* value = std::getenv(name)) out.emplace_back(value);
}
}  // namespace

void DesktopSystemLanguage::SetCommandLineLanguage(std::string lang) {
  g_commandLine = std::move(lang);
  ++g_generation;
}

std::vector<std::string> DesktopSystemLanguage::Candidates() {
  std::vector<std::string> out;
  if (!g_commandLine.empty()) out.push_back(g_commandLine);
  AddEnv(out, "BLINKBOW_LANG");
  // Most preferred first; the list ends at an entry without a language.
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* l = locales; l->language; ++l) out.emplace_back(l->language);
    SDL_free(locales);
  }
  AddEnv(out, "LC_ALL");
  AddEnv(out, "LC_MESSAGES");
  AddEnv(out, "LANG");
  return out;
}

std::string DesktopSystemLanguage::Code() {
  if (cachedGeneration_ != g_generation) {
    cached_ = PickLanguage(Candidates());
    cachedGeneration_ = g_generation;
  }
  return cached_;
}

}  // namespace platform
