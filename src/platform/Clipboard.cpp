/*
 * Selects the clipboard in use: the bound one, or an SDL-backed fallback built on the first
 * Current call.
 */
#include "platform/Clipboard.hpp"

#include "platform/SdlClipboard.hpp"

namespace platform {

namespace {
Clipboard* g_current = nullptr;
}

Clipboard& Clipboard::Current() {
  static SdlClipboard fallback;
  return g_current ? *g_current : fallback;
}
void Clipboard::Bind(Clipboard* clipboard) { g_current = clipboard; }

}  // namespace platform
