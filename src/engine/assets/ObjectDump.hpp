#pragma once
// An object tree written out in the object format the loader reads (ObjectBuilder.hpp), through
// the same Fields() declarations: for state hashes, debugging and round trips. Refs are written
// as paths from the dumped root ("~", ".", "Body/Head"), or from the top of the scene
// ("/Top/Child") when they point outside the tree, or null. Rotation is written as Euler degrees.
// Strings are copied as they are: dump() with an error handler when they may not be UTF-8.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class SceneObject;
class Transform;

nlohmann::ordered_json DumpObject(SceneObject& root);

/// A copy of `source` and its subtree as the last child of `parent` (null: a top-level object
/// of the source's scene), rebuilt through the loader from its dump, so every component comes
/// across with its declared fields and refs inside the tree point into the copy. Awake when
/// built. Null, with the loader's message in `error`, when the tree cannot be rebuilt (a
/// component type the registry does not know).
SceneObject* CloneObject(SceneObject& source, Transform* parent, std::string* error = nullptr);

}  // namespace engine
