/*
 * Names the impact strengths and picks the vibration service: the bound object if there is one,
 * otherwise a desktop fallback built on the first call to Current.
 */
#include "platform/Haptics.hpp"

namespace platform {

namespace {
Haptics* g_current = nullptr;
}

std::string_view HapticTypeName(HapticType type) {
  switch (type) {
    case HapticType::Soft: return "soft";
    case HapticType::Light: return "light";
    case HapticType::Medium: return "medium";
    case HapticType::Heavy: return "heavy";
  }
  return "unknown";
}

Haptics& Haptics::Current() {
  static DesktopHaptics fallback;
  return g_current ? *g_current : fallback;
}
void Haptics::Bind(Haptics* haptics) { g_current = haptics; }

}  // namespace platform
