#pragma once
// First pass over a component's JSON: sets every plain field through the component's Fields()
// declaration and checks the shape of reference fields. References are bound later, by
// JsonRefBinder, once the whole tree exists. Fails (LoadError) on the first bad or unknown key.
//   bool true/false; int integer; float number; string; Vector2 [x,y]; Vector3 [x,y,z] or [x,y];
//   Quaternion Euler degrees [x,y,z] or a z angle; Color [r,g,b(,a)] in 0..1 or "#RRGGBB(AA)";
//   enum by name; TemplateRef by template name (must exist); Ref<T> by object path (string) or
//   null; list as a JSON array; nested struct as a JSON object with its own fields.
#include "engine/assets/JsonFieldWalker.hpp"

namespace engine {

class Component;

class JsonFieldReader final : public JsonFieldWalker {
 public:
  JsonFieldReader(const json& node, bool single, const LoadLocation& loc, std::string prefix)
      : JsonFieldWalker(node, single, loc, std::move(prefix)) {}

  /// Reads a component entry ({"type": ..., fields...}) into c; throws LoadError.
  static void ReadComponent(Component& c, const json& entry, const LoadLocation& loc);
  /// Reads a plain object with a Fields() declaration (a data asset) from a JSON object; the key
  /// `reserved` (one key) is left to the caller. Throws LoadError.
  template <class T>
  static void ReadObject(T& object, const json& node, const LoadLocation& loc, const char* reserved = nullptr) {
    detail::FieldsSlot<T> slot(object);
    ReadStruct(slot, node, loc, reserved);
  }
  static void ReadStruct(StructSlot& s, const json& node, const LoadLocation& loc, const char* reserved);

  void Visit(const char* name, bool& v) override;
  void Visit(const char* name, int& v) override;
  void Visit(const char* name, float& v) override;
  void Visit(const char* name, std::string& v) override;
  void Visit(const char* name, Vector2& v) override;
  void Visit(const char* name, Vector3& v) override;
  void Visit(const char* name, Quaternion& v) override;
  void Visit(const char* name, Color& v) override;
  void Visit(const char* name, TemplateRef& v) override;
  void VisitEnum(const char* name, int& value, std::span<const std::string_view> names) override;
  void VisitRef(const char* name, RefSlot& ref) override;
  void VisitList(const char* name, ListSlot& list) override;
  void VisitStruct(const char* name, StructSlot& s) override;
  void CheckRange(const char* name, float value, FieldRange range) override;

 private:
  template <class T, class Read>
  void ReadWith(const char* name, T& v, Read read);
};

}  // namespace engine
