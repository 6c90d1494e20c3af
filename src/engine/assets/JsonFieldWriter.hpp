#pragma once
// Writes a Fields() declaration into JSON in the form the field reader takes back: the dump of
// live objects and the memory card both write through it. How a reference is written is the
// caller's: an object path in a dump, refused in a save file.
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.hpp"

namespace engine {

class JsonFieldWriter final : public FieldVisitor {
 public:
  using ojson = nlohmann::ordered_json;
  /// The JSON for a reference field `name` pointing at `target` (null when empty); may throw.
  using RefWriter = std::function<ojson(const char* name, SceneObject* target)>;

  JsonFieldWriter(ojson& out, const RefWriter& refs) : out_(out), refs_(refs) {}

  void Visit(const char* name, bool& v) override { Put(name, v); }
  void Visit(const char* name, int& v) override { Put(name, v); }
  void Visit(const char* name, float& v) override { Put(name, v); }
  void Visit(const char* name, std::string& v) override { Put(name, v); }
  void Visit(const char* name, Vector2& v) override;
  void Visit(const char* name, Vector3& v) override;
  void Visit(const char* name, Quaternion& v) override;
  void Visit(const char* name, Color& v) override;
  void Visit(const char* name, TemplateRef& v) override;
  void VisitEnum(const char* name, int& value, std::span<const std::string_view> names) override;
  void VisitRef(const char* name, RefSlot& ref) override;
  void VisitList(const char* name, ListSlot& list) override;
  void VisitStruct(const char* name, StructSlot& s) override;

 private:
  // A list element is visited with an empty name and becomes the value itself.
  template <class V>
  void Put(const char* name, V&& v) {
    if (*name)
      out_[name] = std::forward<V>(v);
    else
      out_ = std::forward<V>(v);
  }

  ojson& out_;
  const RefWriter& refs_;
};

}  // namespace engine
