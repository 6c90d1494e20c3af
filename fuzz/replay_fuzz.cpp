// A replay file: refused whole or decoded, and a decoded one encodes to a file that decodes to
// the same run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/lib/Replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto first = app::DecodeReplay(bytes, &error);
  if (!first) return 0;
  const std::string written = app::EncodeReplay(*first);
  const auto second = app::DecodeReplay(written, &error);
  if (!second || app::EncodeReplay(*second) != written) std::abort();
  return 0;
}
