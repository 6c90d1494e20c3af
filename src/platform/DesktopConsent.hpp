#pragma once
// Consent on a desktop: the region answer is a setting (1 under kRegionKey = consent region;
// absent or any other value = not one), and there is no privacy UI of its own, so showing the
// settings only counts the request and tells whoever listens (the game may open its own panel).
#include <functional>
#include <string>

#include "platform/Consent.hpp"

namespace platform {

class DesktopConsent : public Consent {
 public:
  static constexpr const char* kRegionKey = "Consent.Region";

  /// Reads engine::Settings::Current() at each call.
  bool IsConsentRegion() const override;
  void ShowPrivacySettings() override;

  int privacySettingsRequests() const { return requests_; }
  /// Called on every ShowPrivacySettings; may be empty.
  std::function<void()> onShowPrivacySettings;

 private:
  int requests_ = 0;
};

}  // namespace platform
