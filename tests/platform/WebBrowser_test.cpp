/*
 * Checks which addresses may be opened and that a refused one stops before the platform's handler.
 * The rule is tested on its own first, then through the bound service, with a recorder in place of
 * a real browser.
 */
#include "platform/WebBrowser.hpp"

#include <gtest/gtest.h>

#include "platform/RecordingWebBrowser.hpp"

namespace platform {
namespace {

TEST(WebBrowser, OnlyHttpHttpsAndFileAddressesPass) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/a?b=c#d", true},
      {"file:///usr/share/doc/blinkbow/privacy.html", true},
      {"file:/tmp/a.html", true},
      {"", false},
      {"example.org", false},
      {"https:", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"http:example.org", false},
      {"file:relative/path", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"steam://run/1", false},
      {"ftp://example.org", false},
      {"smb://host/share", false},
      {"-https://example.org", false},
      {" https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--option", false},
      {"https://example.org/\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAllowedWebAddress(c.url), c.allowed) << c.url;
  // The explicit length, 14 characters plus the zero byte and the x, keeps the text from ending at
  // the zero byte.
  EXPECT_FALSE(IsAllowedWebAddress(std::string_view("https://a.org/\0x", 16)));
}

TEST(WebBrowser, RefusedAddressNeverReachesTheHandler) {
  RecordingWebBrowser browser;
  WebBrowser::Bind(&browser);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WebBrowser::Current().OpenURL("intent://scan/#Intent;scheme=zxing;end"));
  // Carries an escape byte, which a terminal would act on if the report printed it raw.
  EXPECT_FALSE(WebBrowser::Current().OpenURL("javascript:\x1b[2Jalert(1)"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(WebBrowser::Current().OpenURL("https://example.org/privacy"));
  WebBrowser::Bind(nullptr);

  EXPECT_EQ(browser.opened, std::vector<std::string>{"https://example.org/privacy"});
  EXPECT_NE(err.find("refused"), std::string::npos);
  EXPECT_EQ(err.find('\x1b'), std::string::npos) << "control bytes are masked in the report";
}

}  // namespace
}  // namespace platform
