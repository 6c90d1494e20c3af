#pragma once
// Second pass over a component's JSON, after the whole tree exists: binds every Ref<T> field to
// the object its path names. Everything else is left as the first pass set it.
#include <string>

#include "engine/assets/JsonFieldWalker.hpp"

namespace engine {

class Component;
class SceneObject;

/// Turns an object path of a file into the object it names.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  /// The object, or nullptr with problem set.
  virtual SceneObject* Resolve(const std::string& path, std::string& problem) const = 0;
};

class JsonRefBinder final : public JsonFieldWalker {
 public:
  JsonRefBinder(const json& node, bool single, const LoadLocation& loc, std::string prefix, const RefResolver& r)
      : JsonFieldWalker(node, single, loc, std::move(prefix)), resolver_(r) {}

  /// Binds the refs of a component entry read earlier by JsonFieldReader; throws LoadError.
  static void BindComponent(Component& c, const json& entry, const LoadLocation& loc, const RefResolver& r);

  void Visit(const char*, bool&) override {}
  void Visit(const char*, int&) override {}
  void Visit(const char*, float&) override {}
  void Visit(const char*, std::string&) override {}
  void Visit(const char*, Vector2&) override {}
  void Visit(const char*, Vector3&) override {}
  void Visit(const char*, Quaternion&) override {}
  void Visit(const char*, Color&) override {}
  void Visit(const char*, TemplateRef&) override {}
  void VisitEnum(const char*, int&, std::span<const std::string_view>) override {}
  void VisitRef(const char* name, RefSlot& ref) override;
  void VisitList(const char* name, ListSlot& list) override;
  void VisitStruct(const char* name, StructSlot& s) override;
  void CheckRequired(const char* name, const RefSlot& ref) override;

 private:
  const RefResolver& resolver_;
};

}  // namespace engine
