#pragma once
// Test form: an in-memory clipboard that counts its calls.
#include <string>
#include <vector>

#include "platform/Clipboard.hpp"

namespace platform {

class RecordingClipboard : public Clipboard {
 public:
  std::string GetText() override {
    ++reads;
    return text;
  }
  bool SetText(const std::string& value) override {
    writes.push_back(value);
    text = value;
    return true;
  }

  std::string text;
  int reads = 0;
  std::vector<std::string> writes;
};

}  // namespace platform
