#pragma once
// The platform services in a web page: vibration through the browser's vibration interface
// (where the browser has one), web addresses in a new tab, the language from the browser's
// preferred languages. Built for the web only.
#include <string>

#include "platform/Haptics.hpp"
#include "platform/SystemLanguage.hpp"
#include "platform/WebBrowser.hpp"

namespace platform {

class WebHaptics : public Haptics {
 protected:
  void Play(HapticType type) override;
};

class TabWebBrowser : public WebBrowser {
 protected:
  bool Launch(const std::string& url) override;
};

/// navigator.languages, then navigator.language; worked out once, like the desktop's.
class BrowserSystemLanguage : public SystemLanguage {
 public:
  std::string Code() override;

 private:
  std::string cached_;
};

/// Binds the three web forms for the rest of the run.
void BindWebPlatform();

}  // namespace platform
