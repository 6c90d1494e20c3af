#pragma once
// Test form: the addresses that passed the check, in order; nothing is launched.
#include <string>
#include <vector>

#include "platform/WebBrowser.hpp"

namespace platform {

class RecordingWebBrowser : public WebBrowser {
 public:
  std::vector<std::string> opened;
  /// What Launch answers: false plays a desktop without a browser.
  bool launches = true;

 protected:
  bool Launch(const std::string& url) override {
    opened.push_back(url);
    return launches;
  }
};

}  // namespace platform
