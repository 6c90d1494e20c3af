#pragma once
// Opens addresses through SDL_OpenURL (the desktop's default handler; no shell is involved).
#include "platform/WebBrowser.hpp"

namespace platform {

class SdlWebBrowser : public WebBrowser {
 protected:
  bool Launch(const std::string& url) override;
};

}  // namespace platform
