#pragma once
// The system clipboard, text only.
#include <string>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  /// Empty when the clipboard holds no text or cannot be read.
  virtual std::string GetText() = 0;
  /// False when the text could not be placed. Text stops at an embedded NUL.
  virtual bool SetText(const std::string& text) = 0;

  /// The service of this run; a process-wide SdlClipboard until one is bound.
  static Clipboard& Current();
  /// nullptr goes back to the desktop form. The bound object must outlive its binding.
  static void Bind(Clipboard* clipboard);
};

}  // namespace platform
