/*
 * Answers the region question from the settings store and turns privacy requests into a count and
 * callback.
 */
#include "platform/DesktopConsent.hpp"

#include "engine/core/Settings.hpp"

namespace platform {

bool DesktopConsent::IsConsentRegion() const { return engine::Settings::Current().GetInt(kRegionKey, 0) == 1; }

void DesktopConsent::ShowPrivacySettings() {
  ++requests_;
  if (onShowPrivacySettings) onShowPrivacySettings();
}

}  // namespace platform
