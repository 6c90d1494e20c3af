// A template file from outside, instantiated in a scene and played for ten frames.
#include <cstddef>
#include <cstdint>

#include "FuzzGame.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::RunTemplateFile({reinterpret_cast<const char*>(data), size});
  return 0;
}
