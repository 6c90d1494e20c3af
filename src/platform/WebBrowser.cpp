/*
 * Checks an address before it reaches the platform: OpenURL asks IsAllowedWebAddress first, then
 * either refuses with one stderr line or passes a copy to Launch. Current gives the bound browser,
 * or an SDL fallback.
 */
#include "platform/WebBrowser.hpp"

#include <cstdio>

#include "platform/SdlWebBrowser.hpp"

namespace platform {

namespace {
WebBrowser* g_current = nullptr;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The prefix must be given in lower case, since only text is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != prefix[i]) return false;
  return true;
}
}  // namespace

bool IsAllowedWebAddress(std::string_view url) {
  for (char c : url) {
    // char may be signed; read as unsigned, UTF-8 bytes from 0x80 up stay above 0x20 and are not
    // taken for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  // A host must follow "//" (an authority of "///" or "//" alone is no web address).
  for (std::string_view web : {"http://", "https://"})
    if (StartsWithNoCase(url, web)) return url.size() > web.size() && url[web.size()] != '/';
  return StartsWithNoCase(url, "file:/");
}

bool WebBrowser::OpenURL(std::string_view url) {
  if (!IsAllowedWebAddress(url)) {
    // Printed with control bytes masked, so a hostile address cannot drive the terminal.
    std::string shown(url.substr(0, 200));
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    std::fprintf(stderr, "web address refused (only http, https and file are opened): %s\n", shown.c_str());
    return false;
  }
  return Launch(std::string(url));
}

WebBrowser& WebBrowser::Current() {
  static SdlWebBrowser fallback;
  return g_current ? *g_current : fallback;
}
void WebBrowser::Bind(WebBrowser* browser) { g_current = browser; }

}  // namespace platform
