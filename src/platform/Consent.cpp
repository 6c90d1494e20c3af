/*
 * Selects the consent service in use: the bound one, or a desktop fallback built on first use.
 */
#include "platform/Consent.hpp"

#include "platform/DesktopConsent.hpp"

namespace platform {

namespace {
Consent* g_current = nullptr;
}

Consent& Consent::Current() {
  static DesktopConsent fallback;
  return g_current ? *g_current : fallback;
}
void Consent::Bind(Consent* consent) { g_current = consent; }

}  // namespace platform
