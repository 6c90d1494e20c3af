#pragma once
// Test form: answers a chosen region flag and counts both calls.
#include "platform/Consent.hpp"

namespace platform {

class RecordingConsent : public Consent {
 public:
  bool IsConsentRegion() const override {
    ++regionQueries;
    return consentRegion;
  }
  void ShowPrivacySettings() override { ++privacySettingsShown; }

  bool consentRegion = false;
  mutable int regionQueries = 0;
  int privacySettingsShown = 0;
};

}  // namespace platform
