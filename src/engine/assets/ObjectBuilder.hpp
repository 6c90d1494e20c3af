#pragma once
// Builds object trees from the object format shared by template and scene files:
//
//   {"name": "Archer", "active": true, "layer": 8, "tag": "Player",
//    "position": [0, 1, 0], "rotation": 30, "scale": 1.5,
//    "components": [{"type": "Rigidbody2D", "mass": 2, "bodyType": "Dynamic"},
//                   {"type": "Avatar", "head": "Body/Head"}],
//    "children": [ ...objects... ],
//    "template": "arrow"}
//
// Every key is optional; unknown keys are errors. position/rotation/scale are local to the parent
// (rotation in Euler degrees, a number alone being the z angle; scale a vector or one number).
// With "template", the named template is built here first and the other keys override it:
// name, pose, layer, tag and active replace the template's; each component entry changes the
// fields of the template root's component of that type (the k-th entry of a type the k-th such
// component) or, when the root has no more of that type, adds a new one; children are added.
//
// Object paths in Ref fields: "Body/Head" goes down from the root of the tree being loaded (the
// template's root, or the scene's top-level object the field's object sits in); "~" is that root
// itself; "." is the object holding the field; "/Level/Gate" starts at the top of the scene (scene
// files only). Paths are resolved after the whole tree is built, so they may point forwards.
// Components are attached deferred: nothing wakes until the caller awakens the finished tree.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/LoadError.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Component;
class Scene;
class SceneObject;
class Transform;

/// Children may nest this deep in one file; templates may instantiate templates this deep.
inline constexpr int kMaxObjectDepth = 64;
inline constexpr int kMaxTemplateDepth = 16;

/// Marks a JSON template as being built, so one that instantiates itself (directly or through
/// others) is caught instead of recursing forever.
class TemplateBuildScope {
 public:
  explicit TemplateBuildScope(const std::string& name);
  ~TemplateBuildScope();
  TemplateBuildScope(const TemplateBuildScope&) = delete;
  TemplateBuildScope& operator=(const TemplateBuildScope&) = delete;
  static bool Contains(const std::string& name);
  static size_t Depth();
  /// "a -> b -> next".
  static std::string Chain(const std::string& next);
};

class ObjectBuilder {
 public:
  using json = nlohmann::json;
  /// file names the source in messages; scenePaths allows "/Top/Child" paths (scene files).
  ObjectBuilder(std::string file, Scene& scene, bool scenePaths);

  /// Builds an object and its subtree under parent; throws LoadError. `where` names the entry
  /// in messages until its name is known ("objects[3]"); defaultName is used when it has none.
  /// `object` must outlive ResolveRefs().
  SceneObject* BuildTree(const json& object, Transform* parent, const std::string& defaultName,
                         const std::string& where);
  /// Binds every Ref field read so far; throws LoadError.
  void ResolveRefs();
  /// Destroys (at once) every tree this builder started, finished or not.
  void DestroyBuilt();

 private:
  struct PendingRefs {
    Component* component;
    const json* entry;
    LoadLocation location;
    SceneObject* holder;
    SceneObject* root;
  };

  SceneObject* BuildObject(const json& j, Transform* parent, const std::string& parentPath, SceneObject* root,
                           int depth, const std::string& defaultName, const std::string& where);
  SceneObject* Instantiate(const json& templateName, Transform* parent, const LoadLocation& at);
  void ApplyKeys(const json& j, SceneObject& obj, const LoadLocation& at);
  void AddComponents(const json& list, SceneObject& obj, SceneObject& root, bool instance, const LoadLocation& at);

  std::string file_;
  Scene& scene_;
  bool scenePaths_;
  std::vector<Ref<SceneObject>> roots_;
  std::vector<PendingRefs> pending_;
};

}  // namespace engine
