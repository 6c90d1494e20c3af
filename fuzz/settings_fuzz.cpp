// settings.json bytes: decoding never fails badly, and whatever decodes writes back to a file
// that decodes to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/SettingsFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::DecodedSettings first = engine::DecodeSettings(text, 32);
  if (first.status != engine::DecodedSettings::Status::Ok) return 0;
  // Keys and strings that are not UTF-8 cannot be written; the store refuses them before.
  for (const auto* section : {&first.values.strings}) {
    for (const auto& [key, value] : *section)
      if (!engine::IsValidUtf8(key) || !engine::IsValidUtf8(value)) return 0;
  }
  const std::string written = engine::EncodeSettings(first.values);
  const engine::DecodedSettings second = engine::DecodeSettings(written, 32);
  if (second.status != engine::DecodedSettings::Status::Ok || !second.skipped.empty()) std::abort();
  // Compared as written text, since NaN never equals itself.
  if (engine::EncodeSettings(second.values) != written) std::abort();
  return 0;
}
