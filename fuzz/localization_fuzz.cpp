// A spreadsheet export for the string table: imported into a table, whose file text reads back to
// a table that writes the same text again; and the table file itself read directly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/localization/LocalizationAsset.hpp"
#include "game/localization/LocalizationData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  game::ParseLocalizationAsset(text, error);

  game::LocalizationData imported;
  if (!imported.ParseFromJSONString(text)) return 0;
  const std::string written = game::LocalizationAssetText(imported);
  auto reread = game::ParseLocalizationAsset(written, error);
  if (!reread || game::LocalizationAssetText(*reread) != written) std::abort();
  return 0;
}
