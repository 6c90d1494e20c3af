/*
 * Revisits a component's fields with the same JSON to connect references, using the resolver to
 * turn paths into objects. It must run after JsonFieldReader, which has already checked value
 * shapes and unknown keys and sized the lists, so unexpected shapes are passed over here.
 */
#include "engine/assets/JsonRefBinder.hpp"

#include "engine/core/Component.hpp"

namespace engine {

void JsonRefBinder::BindComponent(Component& c, const json& entry, const LoadLocation& loc, const RefResolver& r) {
  JsonRefBinder binder(entry, false, loc, "", r);
  c.Fields(binder);
}

void JsonRefBinder::VisitRef(const char* name, RefSlot& ref) {
  const json* j = Lookup(name);
  // A key left out keeps whatever the reference already held.
  if (!j || !(j->is_string() || j->is_null())) return;
  // Null and "" both clear the reference.
  if (j->is_null() || j->get_ref<const std::string&>().empty()) {
    ref.Bind(nullptr);
    return;
  }
  const std::string& path = j->get_ref<const std::string&>();
  std::string problem;
  SceneObject* target = resolver_.Resolve(path, problem);
  if (!target) Fail(name, problem + " (expected " + ref.ExpectedType() + ")");
  // The object was found, but Bind could not get the expected type from it.
  if (!ref.Bind(target)) Fail(name, "object '" + path + "' has no " + ref.ExpectedType());
}

void JsonRefBinder::VisitList(const char* name, ListSlot& list) {
  const json* j = Lookup(name);
  // The first pass sized the list to the array; a mismatch means a Fields() that changed shape.
  if (!j || !j->is_array() || j->size() != list.Size()) return;
  for (size_t i = 0; i < j->size(); ++i) {
    JsonRefBinder element((*j)[i], true, loc_, ElementPath(name, i), resolver_);
    list.VisitElement(i, element);
  }
}

void JsonRefBinder::VisitStruct(const char* name, StructSlot& s) {
  const json* j = Lookup(name);
  if (!j || !j->is_object()) return;
  JsonRefBinder inner(*j, false, loc_, PathOf(name), resolver_);
  s.VisitFields(inner);
}

// Tests the bound target, not the JSON, so a reference set by other means also satisfies it.
void JsonRefBinder::CheckRequired(const char* name, const RefSlot& ref) {
  if (!ref.Target()) Fail(name, std::string("is required: give the path of a ") + ref.ExpectedType());
}

}  // namespace engine
