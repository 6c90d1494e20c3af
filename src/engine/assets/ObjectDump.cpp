#include "engine/assets/ObjectDump.hpp"

#include <algorithm>
#include <exception>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/ObjectBuilder.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

namespace {
using ojson = nlohmann::ordered_json;

ojson Array(std::initializer_list<float> values) {
  ojson a = ojson::array();
  for (float v : values) a.push_back(v);
  return a;
}

// "/Top/Child/..." from the scene's top.
std::string ScenePath(const SceneObject& obj) {
  std::vector<const std::string*> names;
  for (const Transform* t = &obj.transform(); t; t = t->parent()) names.push_back(&t->gameObject().name);
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) out += "/" + **it;
  return out;
}

std::string PathFrom(const SceneObject& root, const SceneObject& holder, const SceneObject& target) {
  if (&target == &holder) return ".";
  if (&target == &root) return "~";
  std::vector<const std::string*> names;
  for (const Transform* t = &target.transform(); t; t = t->parent()) {
    if (&t->gameObject() == &root) {
      std::string out;
      for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + **it;
      return out;
    }
    names.push_back(&t->gameObject().name);
  }
  return ScenePath(target);
}

class JsonFieldWriter final : public FieldVisitor {
 public:
  JsonFieldWriter(ojson& out, const SceneObject& root, const SceneObject& holder)
      : out_(out), root_(root), holder_(holder) {}

  void Visit(const char* name, bool& v) override { Put(name, v); }
  void Visit(const char* name, int& v) override { Put(name, v); }
  void Visit(const char* name, float& v) override { Put(name, v); }
  void Visit(const char* name, std::string& v) override { Put(name, v); }
  void Visit(const char* name, Vector2& v) override { Put(name, Array({v.x, v.y})); }
  void Visit(const char* name, Vector3& v) override { Put(name, Array({v.x, v.y, v.z})); }
  void Visit(const char* name, Quaternion& v) override {
    Vector3 e = v.eulerAngles();
    Put(name, Array({e.x, e.y, e.z}));
  }
  void Visit(const char* name, Color& v) override { Put(name, Array({v.r, v.g, v.b, v.a})); }
  void Visit(const char* name, TemplateRef& v) override {
    Put(name, v.name.empty() ? ojson(nullptr) : ojson(v.name));
  }
  void VisitEnum(const char* name, int& value, std::span<const std::string_view> names) override {
    if (value >= 0 && static_cast<size_t>(value) < names.size())
      Put(name, std::string(names[static_cast<size_t>(value)]));
    else
      Put(name, value);
  }
  void VisitRef(const char* name, RefSlot& ref) override {
    SceneObject* t = ref.Target();
    Put(name, t ? ojson(PathFrom(root_, holder_, *t)) : ojson(nullptr));
  }
  void VisitList(const char* name, ListSlot& list) override {
    ojson a = ojson::array();
    for (size_t i = 0; i < list.Size(); ++i) {
      ojson element;
      JsonFieldWriter w(element, root_, holder_);
      list.VisitElement(i, w);
      a.push_back(std::move(element));
    }
    Put(name, std::move(a));
  }
  void VisitStruct(const char* name, StructSlot& s) override {
    ojson inner = ojson::object();
    JsonFieldWriter w(inner, root_, holder_);
    s.VisitFields(w);
    Put(name, std::move(inner));
  }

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
  const SceneObject& root_;
  const SceneObject& holder_;
};

ojson Dump(SceneObject& obj, const SceneObject& root) {
  ojson j = ojson::object();
  const Transform& t = obj.transform();
  j["name"] = obj.name;
  j["active"] = obj.activeSelf();
  j["layer"] = obj.layer;
  j["tag"] = obj.tag;
  Vector3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
  j["position"] = Array({p.x, p.y, p.z});
  j["rotation"] = Array({e.x, e.y, e.z});
  j["scale"] = Array({s.x, s.y, s.z});
  ojson comps = ojson::array();
  for (const auto& c : obj.components()) {
    ojson entry = ojson::object();
    entry["type"] = ComponentRegistry::NameOf(*c);
    JsonFieldWriter w(entry, root, obj);
    c->Fields(w);
    comps.push_back(std::move(entry));
  }
  j["components"] = std::move(comps);
  ojson kids = ojson::array();
  for (Transform* ch : t.children())
    if (!ch->gameObject().destroyed()) kids.push_back(Dump(ch->gameObject(), root));
  j["children"] = std::move(kids);
  return j;
}
}  // namespace

nlohmann::ordered_json DumpObject(SceneObject& root) { return Dump(root, root); }

SceneObject* CloneObject(SceneObject& source, Transform* parent, std::string* error) {
  const nlohmann::json tree = DumpObject(source);
  Scene* scene = parent ? parent->gameObject().scene() : source.scene();
  if (!scene) scene = &Engine::Get().ActiveScene();
  ObjectBuilder builder("copy of " + source.name, *scene, true);
  try {
    SceneObject* copy = builder.BuildTree(tree, parent, source.name, source.name);
    builder.ResolveRefs();
    copy->Awaken();
    return copy;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
  }
  builder.DestroyBuilt();
  return nullptr;
}

}  // namespace engine
