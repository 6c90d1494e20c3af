#pragma once
// The data-privacy consent service: whether this device is in a region that needs consent, and
// a way to open the service's privacy settings.
namespace platform {

class Consent {
 public:
  virtual ~Consent() = default;
  virtual bool IsConsentRegion() const = 0;
  virtual void ShowPrivacySettings() = 0;

  /// The service of this run; a process-wide DesktopConsent until one is bound.
  static Consent& Current();
  /// nullptr goes back to the desktop form. The bound object must outlive its binding.
  static void Bind(Consent* consent);
};

}  // namespace platform
