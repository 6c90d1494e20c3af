#pragma once
// Test form: answers a chosen code and counts lookups.
#include <string>

#include "platform/SystemLanguage.hpp"

namespace platform {

class FixedSystemLanguage : public SystemLanguage {
 public:
  explicit FixedSystemLanguage(std::string languageCode = kDefault) : code(std::move(languageCode)) {}
  std::string Code() override {
    ++lookups;
    return code;
  }

  std::string code;
  int lookups = 0;
};

}  // namespace platform
