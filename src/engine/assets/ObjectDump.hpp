#pragma once
// An object tree written out in the object format the loader reads (ObjectBuilder.hpp), through
// the same Fields() declarations: for state hashes, debugging and round trips. Refs are written
// as paths from the dumped root ("~", ".", "Body/Head"), or from the top of the scene
// ("/Top/Child") when they point outside the tree, or null. Rotation is written as Euler degrees.
// Strings are copied as they are: dump() with an error handler when they may not be UTF-8.
#include <nlohmann/json.hpp>

namespace engine {

class SceneObject;

nlohmann::ordered_json DumpObject(SceneObject& root);

}  // namespace engine
