// The stored profile text: reading never fails badly, and a profile that reads writes back to a
// text that reads to the same profile.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/profile/PlayerData.hpp"
#include "game/profile/PlayerDataJson.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::PlayerData first;
  std::string error;
  if (!game::ReadPlayerDataJson(text, first, error)) return 0;
  const std::string written = game::WritePlayerDataJson(first);
  game::PlayerData second;
  if (!game::ReadPlayerDataJson(written, second, error)) std::abort();
  if (game::WritePlayerDataJson(second) != written) std::abort();
  return 0;
}
