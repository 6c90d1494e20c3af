#pragma once
// Object templates: named recipes that build an object tree. Templates come from JSON files
// (assets/templates/NAME.json, through a source the asset loader installs) or are registered in
// code. Instantiate builds the tree with every component's fields set, then wakes it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Quaternion.hpp"

namespace engine {

class SceneObject;
class Scene;
class Transform;

class Template {
 public:
  /// Builds the tree (components attached deferred, fields set) into scene, under parent.
  /// Returns the root or nullptr with error set.
  using Builder = std::function<SceneObject*(Scene& scene, Transform* parent, std::string& error)>;
  Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& name() const { return name_; }
  SceneObject* Build(Scene& scene, Transform* parent, std::string& error) const { return build_(scene, parent, error); }

 private:
  std::string name_;
  Builder build_;
};

/// Where templates that are not registered in code are looked up (the JSON asset folder).
class TemplateSource {
 public:
  virtual ~TemplateSource() = default;
  /// A template for name, or nullptr with error set.
  virtual std::unique_ptr<Template> Load(const std::string& name, std::string& error) = 0;
};

class Templates {
 public:
  static void Register(const std::string& name, Template::Builder build);
  static void SetSource(TemplateSource* source);
  /// The template of this name (loaded once from the source), or nullptr; reports a load error once.
  static const Template* Find(const std::string& name);
  static const std::string& LastError();
  static void Clear();
  /// Drops one template, so its source is read again at the next Find. Nothing built from it
  /// may still hold it (a pool, say).
  static void Forget(const std::string& name);
};

/// Builds a template at a pose (world pose; parent optional) in the active scene and wakes it.
/// Returns nullptr when the template is missing or broken.
SceneObject* Instantiate(const Template& t, const Vector3& position = {}, const Quaternion& rotation = {},
                         Transform* parent = nullptr);
SceneObject* Instantiate(const std::string& templateName, const Vector3& position = {},
                         const Quaternion& rotation = {}, Transform* parent = nullptr);
/// Builds a template into a scene, inactive and asleep: no component hook runs until the object
/// is activated and Awaken() is called on it. Returns nullptr when the template is broken.
SceneObject* InstantiateDormant(const Template& t, Scene& scene);

}  // namespace engine
