#pragma once
// The clipboard through SDL. Needs SDL's video subsystem (the window); without it (headless) both
// calls fail, reported once on stderr.
#include "platform/Clipboard.hpp"

namespace platform {

class SdlClipboard : public Clipboard {
 public:
  std::string GetText() override;
  bool SetText(const std::string& text) override;

 private:
  void ReportOnce(const char* what);
  bool reported_ = false;
};

}  // namespace platform
