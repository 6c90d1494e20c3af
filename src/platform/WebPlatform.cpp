/*
 * Carries vibration, web addresses and the language question into browser JavaScript through
 * EM_ASM blocks; BindWebPlatform makes these services the current ones.
 */
#ifdef __EMSCRIPTEN__
#include "platform/WebPlatform.hpp"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// Pulse lengths in milliseconds, from a soft tick to a heavy thud.
int PulseMs(HapticType type) {
  switch (type) {
    case HapticType::Soft: return 8;
    case HapticType::Light: return 15;
    case HapticType::Medium: return 30;
    case HapticType::Heavy: return 50;
  }
  return 15;
}

}  // namespace

void WebHaptics::Play(HapticType type) {
  EM_ASM({
    if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate($0);
  }, PulseMs(type));
}

bool TabWebBrowser::Launch(const std::string& url) {
  // noopener: the new page gets no handle on the game's page.
  return EM_ASM_INT({
    if (typeof window === 'undefined') return 0;
    window.open(UTF8ToString($0), '_blank', 'noopener');
    return 1;
  }, url.c_str()) != 0;
}

std::string BrowserSystemLanguage::Code() {
  // PickLanguage never returns an empty text, so an empty cached_ can only mean that the browser
  // has not been asked yet.
  if (!cached_.empty()) return cached_;
  // The script returns the address of a heap string as an int, hence the two casts; it is freed
  // after the split.
  char* joined = reinterpret_cast<char*>(static_cast<intptr_t>(EM_ASM_INT({
    var list = [];
    if (typeof navigator !== 'undefined') {
      if (navigator.languages) list = list.concat(navigator.languages);
      if (navigator.language) list.push(navigator.language);
    }
    return allocateUTF8(list.join('\n'));
  })));
  std::vector<std::string> candidates;
  std::string item;
  // With "pt-BR\nen" the loop stores pt-BR at the newline, and en is added after it because no
  // newline follows the last item.
  for (const char* p = joined; p && *p; ++p) {
    if (*p == '\n') {
      candidates.push_back(item);
      item.clear();
    } else {
      item += *p;
    }
  }
  if (!item.empty()) candidates.push_back(item);
  std::free(joined);
  cached_ = PickLanguage(candidates);
  return cached_;
}

void BindWebPlatform() {
  // Static, because Bind keeps only pointers, which must stay valid after this returns.
  static WebHaptics haptics;
  static TabWebBrowser browser;
  static BrowserSystemLanguage language;
  Haptics::Bind(&haptics);
  WebBrowser::Bind(&browser);
  SystemLanguage::Bind(&language);
}

}  // namespace platform
#endif
