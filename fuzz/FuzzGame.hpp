#pragma once
// The whole game headless, set up once per fuzzing process over its own asset folder: the real
// scenes and templates linked in, plus the one file each input is written to.
#include <string_view>

namespace fuzzing {

/// Loads `bytes` as the scene file "Fuzz" and runs ten frames of it.
void RunSceneFile(std::string_view bytes);
/// Writes `bytes` as the template "fuzz_template", builds it in a scene and runs ten frames.
void RunTemplateFile(std::string_view bytes);

}  // namespace fuzzing
