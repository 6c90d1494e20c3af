/*
 * Fills a component's or plain object's fields from JSON. The entry points wrap a JSON object in a
 * reader and pass it to the type's field declaration, which calls back once per field. A callback
 * looks its key up, leaves the field as it was when the key is absent, and otherwise parses the
 * value or fails with the field's path. Lookup also records each name asked for, so
 * CheckUnknownKeys must run after the fields have been visited. Lists and structs recurse through
 * a fresh reader that carries the path so far.
 */
#include "engine/assets/JsonFieldReader.hpp"

#include <sstream>

#include "engine/assets/JsonValues.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"

namespace engine {

using namespace jsonvalues;

void JsonFieldReader::ReadComponent(Component& c, const json& entry, const LoadLocation& loc) {
  JsonFieldReader reader(entry, false, loc, "");
  c.Fields(reader);
  // The "type" key is not a declared field, so it has to be exempted here or every entry would be
  // refused.
  reader.CheckUnknownKeys("type");
}

void JsonFieldReader::ReadStruct(StructSlot& s, const json& node, const LoadLocation& loc, const char* reserved) {
  if (!node.is_object()) loc.Fail("", "expected one JSON object, got " + Describe(node));
  JsonFieldReader reader(node, false, loc, "");
  s.VisitFields(reader);
  reader.CheckUnknownKeys(reserved);
}

// `read` returns an empty string on success and the problem text otherwise; Fail does not return.
template <class T, class Read>
void JsonFieldReader::ReadWith(const char* name, T& v, Read read) {
  const json* j = Lookup(name);
  if (!j) return;
  if (std::string p = read(*j, v); !p.empty()) Fail(name, p);
}

void JsonFieldReader::Visit(const char* name, bool& v) { ReadWith(name, v, ReadBool); }
void JsonFieldReader::Visit(const char* name, int& v) { ReadWith(name, v, ReadInt); }
void JsonFieldReader::Visit(const char* name, float& v) { ReadWith(name, v, ReadFloat); }
void JsonFieldReader::Visit(const char* name, std::string& v) { ReadWith(name, v, ReadString); }
void JsonFieldReader::Visit(const char* name, Vector2& v) { ReadWith(name, v, ReadVector2); }
void JsonFieldReader::Visit(const char* name, Vector3& v) { ReadWith(name, v, ReadVector3); }
void JsonFieldReader::Visit(const char* name, Quaternion& v) { ReadWith(name, v, ReadEuler); }
void JsonFieldReader::Visit(const char* name, Color& v) { ReadWith(name, v, ReadColor); }

void JsonFieldReader::Visit(const char* name, TemplateRef& v) {
  const json* j = Lookup(name);
  if (!j) return;
  if (j->is_null()) {
    v.name.clear();
    return;
  }
  if (!j->is_string()) Fail(name, "expected a template name, got " + Describe(*j));
  std::string templateName = j->get<std::string>();
  // An empty name skips the lookup and means "no template", the same as null.
  if (!templateName.empty() && !Templates::Find(templateName)) {
    const std::string& why = Templates::LastError();
    Fail(name, "unknown template '" + templateName + "'" + (why.empty() ? "" : " (" + why + ")"));
  }
  v.name = std::move(templateName);
}

void JsonFieldReader::VisitEnum(const char* name, int& value, std::span<const std::string_view> names) {
  const json* j = Lookup(name);
  if (!j) return;
  std::string valid;
  for (auto n : names) valid += (valid.empty() ? "" : ", ") + std::string(n);
  if (!j->is_string()) Fail(name, "expected one of " + valid + ", got " + Describe(*j));
  const std::string& s = j->get_ref<const std::string&>();
  // Stores the position of the exact, case-sensitive match: with names Idle, Run, the string "Run"
  // stores 1.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == s) {
      value = static_cast<int>(i);
      return;
    }
  }
  Fail(name, "unknown value '" + s + "' (one of: " + valid + ")");
}

void JsonFieldReader::VisitRef(const char* name, RefSlot& ref) {
  const json* j = Lookup(name);
  // The path itself is not resolved here, since its target may not be built yet.
  if (!j || j->is_null() || j->is_string()) return;
  Fail(name, std::string("expected an object path to a ") + ref.ExpectedType() + ", got " + Describe(*j));
}

void JsonFieldReader::VisitList(const char* name, ListSlot& list) {
  const json* j = Lookup(name);
  if (!j) return;
  if (!j->is_array()) Fail(name, "expected a list, got " + Describe(*j));
  // Sizing comes first so that each element exists when visited; JsonRefBinder later relies on the
  // size matching the array.
  list.Resize(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    JsonFieldReader element((*j)[i], true, loc_, ElementPath(name, i));
    list.VisitElement(i, element);
  }
}

void JsonFieldReader::VisitStruct(const char* name, StructSlot& s) {
  const json* j = Lookup(name);
  if (!j) return;
  if (!j->is_object()) Fail(name, "expected an object of fields, got " + Describe(*j));
  JsonFieldReader inner(*j, false, loc_, PathOf(name));
  s.VisitFields(inner);
  // A nested struct has no reserved key, so a stray "type" inside it is refused unless declared.
  inner.CheckUnknownKeys(nullptr);
}

void JsonFieldReader::CheckRange(const char* name, float value, FieldRange range) {
  // Written so that NaN fails too.
  if (value >= range.min && value <= range.max) return;
  auto text = [](float f) {
    std::ostringstream out;
    out << f;
    return out.str();
  };
  // Both bounds are inclusive: for 0 .. 1, the value 1 passes and 1.5 fails. The stream prints
  // "1.5" without padding zeros.
  Fail(name, text(value) + " is out of range " + text(range.min) + " .. " + text(range.max));
}

}  // namespace engine
