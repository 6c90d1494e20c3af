#pragma once
// Opening a web address in the user's browser. Only http, https and file addresses are passed
// on: an address from data or a setting must not be able to start any other registered handler
// (custom schemes, "javascript:", "mailto:" and the like).
#include <string>
#include <string_view>

namespace platform {

/// True for "http://host...", "https://host..." and "file:/..." (scheme in any case) with no
/// spaces or control characters anywhere.
bool IsAllowedWebAddress(std::string_view url);

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;

  /// Refuses an address IsAllowedWebAddress rejects (false, one stderr line); otherwise hands it
  /// to the form and returns whether that succeeded.
  bool OpenURL(std::string_view url);

  /// The service of this run; a process-wide SdlWebBrowser until one is bound.
  static WebBrowser& Current();
  /// nullptr goes back to the desktop form. The bound object must outlive its binding.
  static void Bind(WebBrowser* browser);

 protected:
  /// Only reached with an allowed address.
  virtual bool Launch(const std::string& url) = 0;
};

}  // namespace platform
