#pragma once
// Test form: the addresses that passed the check, in order; nothing is launched.
#include <string>
#include <vector>

#include "platform/WebBrowser.hpp"

namespace platform {

class RecordingWebBrowser : public WebBrowser {
 public:
  std::vector<std::string> opened;

 protected:
  bool Launch(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

}  // namespace platform
