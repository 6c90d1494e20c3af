// A scene file from outside: refused with a message or built and played for ten frames, never a
// crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "FuzzGame.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::RunSceneFile({reinterpret_cast<const char*>(data), size});
  return 0;
}
