#pragma once
// Which build of the program is running: the linker's GNU build-id of the executable, as hex.
// Two builds of the same version may still compute differently (other code, another compiler's
// float code), so a recorded run names the build it came from.
#include <string>

namespace app {

/// Empty when the executable carries no build-id (linked without one).
const std::string& ExecutableBuildId();

}  // namespace app
