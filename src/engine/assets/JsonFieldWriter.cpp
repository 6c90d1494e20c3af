/*
 * Serialises declared fields into an ordered JSON value that the caller owns. Each visit ends in
 * Put, which stores under the field's name, or replaces the whole value when the name is empty.
 * Lists and structs write into a local value through a nested writer sharing the same reference
 * callback, then move the result into the parent.
 */
#include "engine/assets/JsonFieldWriter.hpp"

namespace engine {

namespace {
JsonFieldWriter::ojson Array(std::initializer_list<float> values) {
  JsonFieldWriter::ojson a = JsonFieldWriter::ojson::array();
  for (float v : values) a.push_back(v);
  return a;
}
}  // namespace

void JsonFieldWriter::Visit(const char* name, Vector2& v) { Put(name, Array({v.x, v.y})); }
void JsonFieldWriter::Visit(const char* name, Vector3& v) { Put(name, Array({v.x, v.y, v.z})); }
void JsonFieldWriter::Visit(const char* name, Quaternion& v) {
  Vector3 e = v.eulerAngles();
  Put(name, Array({e.x, e.y, e.z}));
}
void JsonFieldWriter::Visit(const char* name, Color& v) { Put(name, Array({v.r, v.g, v.b, v.a})); }
void JsonFieldWriter::Visit(const char* name, TemplateRef& v) {
  // Null reads back as an empty template name.
  Put(name, v.name.empty() ? ojson(nullptr) : ojson(v.name));
}

void JsonFieldWriter::VisitEnum(const char* name, int& value, std::span<const std::string_view> names) {
  // An index without a name is written as the bare number, which also keeps the array access in
  // bounds.
  if (value >= 0 && static_cast<size_t>(value) < names.size())
    Put(name, std::string(names[static_cast<size_t>(value)]));
  else
    Put(name, value);
}

void JsonFieldWriter::VisitRef(const char* name, RefSlot& ref) { Put(name, refs_(name, ref.Target())); }

void JsonFieldWriter::VisitList(const char* name, ListSlot& list) {
  ojson a = ojson::array();
  for (size_t i = 0; i < list.Size(); ++i) {
    // Starts as null; the element's visit, made with an empty name, overwrites it whole.
    ojson element;
    JsonFieldWriter w(element, refs_);
    list.VisitElement(i, w);
    a.push_back(std::move(element));
  }
  Put(name, std::move(a));
}

void JsonFieldWriter::VisitStruct(const char* name, StructSlot& s) {
  ojson inner = ojson::object();
  JsonFieldWriter w(inner, refs_);
  s.VisitFields(w);
  Put(name, std::move(inner));
}

}  // namespace engine
