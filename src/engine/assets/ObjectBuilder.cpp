/*
 * Turns parsed JSON objects into live scene objects in two passes. The first walks the tree from
 * parent to children: it creates each object or instantiates its template, then applies the keys,
 * the components and the children, and queues every component entry it has read. The second,
 * ResolveRefs, binds the queued entries to objects by path, so it must run after BuildTree and
 * while the JSON is still alive. A problem is thrown as a LoadError carrying the location reached
 * so far; what was built by then stays until DestroyBuilt is called.
 */
#include "engine/assets/ObjectBuilder.hpp"

#include <algorithm>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/JsonFieldReader.hpp"
#include "engine/assets/JsonRefBinder.hpp"
#include "engine/assets/JsonValues.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"

namespace engine {

using namespace jsonvalues;

namespace {
// One list for the whole process, made on first use, so template builds nested through several
// ObjectBuilder instances all see the same names. The innermost build is at the back.
std::vector<std::string>& BuildStack() {
  static std::vector<std::string> stack;
  return stack;
}

// The complete set of keys an object may have. A new key must be added here as well as where it is
// read, or BuildObject rejects the entry as having an unknown key.
constexpr std::string_view kObjectKeys[] = {"name",     "active", "layer",      "tag",      "position",
                                            "rotation", "scale",  "components", "children", "template"};

std::string ObjectKeyList() {
  std::string out;
  for (auto k : kObjectKeys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

std::string RegisteredList() {
  std::string out;
  for (const auto& n : ComponentRegistry::Names()) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "no component types are registered" : "registered: " + out;
}

// True when all three values lie in r, both ends included. The comparison is negated as a whole so
// that NaN, which fails both halves, is refused too.
bool WithinWorld(const Vector3& v, FieldRange r) {
  for (float c : {v.x, v.y, v.z})
    if (!(c >= r.min && c <= r.max)) return false;
  return true;
}

// Finds an empty name in a path: "", "/a", "a//b" and "a/" give true, "a/b" gives false. For "a/"
// the slash at 1 moves start to 2, which equals the size with no slash left, so the trailing empty
// name is caught.
bool HasEmptySegment(std::string_view path) {
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    if (slash == start || (slash == std::string_view::npos && start == path.size())) return true;
    if (slash == std::string_view::npos) return false;
    start = slash + 1;
  }
}

// Resolves the paths of one component's refs. scene is null unless the builder allows scene paths,
// and that null is what turns a leading '/' into an error.
class PathResolver final : public RefResolver {
 public:
  PathResolver(SceneObject* holder, SceneObject* root, const Scene* scene) : holder_(holder), root_(root), scene_(scene) {}
  SceneObject* Resolve(const std::string& path, std::string& problem) const override {
    if (path == ".") return holder_;
    if (path == "~") return root_;
    SceneObject* found = nullptr;
    std::string_view rest = path;
    bool fromScene = false;
    // "~/Body" and "Body" mean the same: the prefix is stripped and the search starts at root_
    // either way.
    if (rest.starts_with("~/")) {
      rest.remove_prefix(2);
    } else if (rest.starts_with('/')) {
      if (!scene_) {
        problem = "path '" + path + "' starts at the top of a scene, which only scene files may do";
        return nullptr;
      }
      rest.remove_prefix(1);
      fromScene = true;
    }
    // Paths such as "~/" or "a//b" skip the search, so found stays null and they get the same
    // message as a name that does not exist.
    if (!HasEmptySegment(rest)) {
      if (fromScene) {
        found = scene_->Find(rest);
      } else if (Transform* t = root_->transform().Find(rest)) {
        found = &t->gameObject();
      }
    }
    if (!found) problem = "path '" + path + "' names no object";
    return found;
  }

 private:
  SceneObject* holder_;
  SceneObject* root_;
  const Scene* scene_;
};
}  // namespace

// Tied to a scope so that the name also leaves the stack when an exception unwinds the build.
// Scopes must end in reverse order, because the destructor pops the last name without looking at
// it.
TemplateBuildScope::TemplateBuildScope(const std::string& name) { BuildStack().push_back(name); }
TemplateBuildScope::~TemplateBuildScope() { BuildStack().pop_back(); }
bool TemplateBuildScope::Contains(const std::string& name) {
  auto& s = BuildStack();
  return std::find(s.begin(), s.end(), name) != s.end();
}
size_t TemplateBuildScope::Depth() { return BuildStack().size(); }
// While a and b are being built, Chain("a") gives "a -> b -> a", which shows the whole loop in the
// error.
std::string TemplateBuildScope::Chain(const std::string& next) {
  std::string out;
  for (const auto& n : BuildStack()) out += n + " -> ";
  return out + next;
}

ObjectBuilder::ObjectBuilder(std::string file, Scene& scene, bool scenePaths)
    : file_(std::move(file)), scene_(scene), scenePaths_(scenePaths) {}

// The null root marks the top of a tree: BuildObject records that object in roots_ and starts the
// Ref paths of everything below it there.
SceneObject* ObjectBuilder::BuildTree(const json& object, Transform* parent, const std::string& defaultName,
                                      const std::string& where) {
  return BuildObject(object, parent, "", nullptr, 0, defaultName, where);
}

// Builds one object and recurses into its children. The name and the set of keys are checked
// before anything is created, so those errors leave no object behind for this entry. parentPath
// serves only the messages.
SceneObject* ObjectBuilder::BuildObject(const json& j, Transform* parent, const std::string& parentPath,
                                        SceneObject* root, int depth, const std::string& defaultName,
                                        const std::string& where) {
  LoadLocation at{file_, where, ""};
  if (!j.is_object()) at.Fail("", "expected an object, got " + Describe(j));
  // The top object has depth 0, so depths 0 to 63 pass and the 65th level fails, which bounds the
  // recursion.
  if (depth >= kMaxObjectDepth) at.Fail("", "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  // The name comes first so that every later message can give the object's path.
  std::string name = defaultName;
  const auto nameIt = j.find("name");
  if (nameIt != j.end()) {
    if (auto p = ReadString(*nameIt, name); !p.empty()) at.Fail("name", p);
    if (name.find('/') != std::string::npos) at.Fail("name", "'" + name + "' must not contain '/'");
    at.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) == std::end(kObjectKeys))
      at.Fail("", "unknown key '" + it.key() + "' (object keys: " + ObjectKeyList() + ")");
  }

  const auto templateIt = j.find("template");
  const bool instance = templateIt != j.end();
  // An instance comes back with its template's content in place, so the steps below act as
  // overrides on it.
  SceneObject* obj = instance ? Instantiate(*templateIt, parent, at) : scene_.CreateObject(name, parent);
  // Recorded before the next step that can throw, so DestroyBuilt also reaches a half-built tree.
  // Descendants are not recorded; they go with their root.
  if (!root) {
    root = obj;
    roots_.emplace_back(obj);
  }
  // An instance without a "name" key keeps the name its template gave it; defaultName applies to
  // plain objects only.
  if (nameIt != j.end() || !instance) obj->name = name;
  // From here on messages use the final name: a child first reported as "Level/children[0]"
  // becomes "Level/Gate".
  at.objectPath = parentPath.empty() ? obj->name : parentPath + "/" + obj->name;

  ApplyKeys(j, *obj, at);
  if (auto it = j.find("components"); it != j.end()) AddComponents(*it, *obj, *root, instance, at);
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) at.Fail("children", "expected a list of objects, got " + Describe(*it));
    // Children get the same root as this object, so a path in a child's field starts at the top of
    // the tree, not at its parent.
    for (size_t i = 0; i < it->size(); ++i)
      BuildObject((*it)[i], &obj->transform(), at.objectPath, root, depth + 1, "Object",
                  at.objectPath + "/children[" + std::to_string(i) + "]");
  }
  return obj;
}

// Builds the named template under parent and returns its root. The stack is consulted before the
// build starts, so a template that leads back to itself is reported as an error and not entered
// again.
SceneObject* ObjectBuilder::Instantiate(const json& templateName, Transform* parent, const LoadLocation& at) {
  if (!templateName.is_string() || templateName.get_ref<const std::string&>().empty())
    at.Fail("template", "expected a template name, got " + Describe(templateName));
  const std::string& name = templateName.get_ref<const std::string&>();
  if (TemplateBuildScope::Contains(name))
    at.Fail("template", "template '" + name + "' instantiates itself (" + TemplateBuildScope::Chain(name) + ")");
  // Depth counts the builds under way: with 16 open, a 17th is refused.
  if (TemplateBuildScope::Depth() >= static_cast<size_t>(kMaxTemplateDepth))
    at.Fail("template", "templates nested deeper than " + std::to_string(kMaxTemplateDepth) + " (" +
                            TemplateBuildScope::Chain(name) + ")");
  const Template* t = Templates::Find(name);
  if (!t) {
    const std::string& why = Templates::LastError();
    at.Fail("template", "unknown template '" + name + "'" + (why.empty() ? "" : " (" + why + ")"));
  }
  std::string error;
  // Build reports failure by a null result and a text. Failing here turns that into a LoadError
  // with this object's location in front of the template's own message.
  SceneObject* obj = t->Build(scene_, parent, error);
  if (!obj) at.Fail("template", "template '" + name + "' failed: " + error);
  return obj;
}

// Writes only the keys that are present, so an instance keeps its template's values for the rest.
// Numbers are range-checked in a local before they reach the object.
void ObjectBuilder::ApplyKeys(const json& j, SceneObject& obj, const LoadLocation& at) {
  Transform& t = obj.transform();
  if (auto it = j.find("position"); it != j.end()) {
    Vector3 p;
    if (auto e = ReadVector3(*it, p); !e.empty()) at.Fail("position", e);
    // The bounds in the text are written by hand and must change together with kCoordinateRange.
    if (!WithinWorld(p, kCoordinateRange)) at.Fail("position", "a coordinate is out of range -1e+05 .. 1e+05");
    t.SetLocalPosition(p);
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    Quaternion q;
    if (auto e = ReadEuler(*it, q); !e.empty()) at.Fail("rotation", e);
    t.SetLocalRotation(q);
  }
  if (auto it = j.find("scale"); it != j.end()) {
    Vector3 s;
    if (auto e = ReadScale(*it, s); !e.empty()) at.Fail("scale", e);
    // Zero and negative factors pass, so an object may be flattened or mirrored.
    if (!WithinWorld(s, FieldRange{-1e4f, 1e4f})) at.Fail("scale", "a factor is out of range -1e+04 .. 1e+04");
    t.SetLocalScale(s);
  }
  if (auto it = j.find("layer"); it != j.end()) {
    int layer = 0;
    if (auto e = ReadInt(*it, layer); !e.empty()) at.Fail("layer", e);
    if (layer < 0 || layer > 31) at.Fail("layer", "layer " + std::to_string(layer) + " is out of range 0..31");
    obj.layer = layer;
  }
  if (auto it = j.find("tag"); it != j.end()) {
    if (auto e = ReadString(*it, obj.tag); !e.empty()) at.Fail("tag", e);
  }
  if (auto it = j.find("active"); it != j.end()) {
    bool active = true;
    if (auto e = ReadBool(*it, active); !e.empty()) at.Fail("active", e);
    obj.SetActive(active);
  }
}

// Pairs each entry with a component the template brought, or attaches a new one. With two
// components of a type on the template root and three entries of that type, the first two entries
// override them in order and the third adds one.
void ObjectBuilder::AddComponents(const json& list, SceneObject& obj, SceneObject& root, bool instance,
                                  const LoadLocation& at) {
  if (!list.is_array()) at.Fail("components", "expected a list of components, got " + Describe(list));
  // A template instance's own components, still free to take an override.
  std::vector<Component*> existing;
  // Collected before the loop, so a component attached by one entry is not taken as the override
  // target of a later one.
  if (instance)
    for (const auto& c : obj.components()) existing.push_back(c.get());

  for (size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    const std::string slot = "components[" + std::to_string(i) + "]";
    if (!entry.is_object()) at.Fail(slot, "expected a component {\"type\": ...}, got " + Describe(entry));
    auto typeIt = entry.find("type");
    if (typeIt == entry.end() || !typeIt->is_string())
      at.Fail(slot, "a component needs a \"type\" naming its component type");
    // Each entry has its own copy, which gains the component type and later travels into pending_,
    // so that errors in the ref pass name the same place.
    LoadLocation loc = at;
    loc.component = typeIt->get<std::string>();

    Component* c = nullptr;
    auto match = std::find_if(existing.begin(), existing.end(), [&](Component* e) {
      // TypeName is compared only when the registry does not know the name, so a component of an
      // unregistered type can still be overridden, though not created.
      return ComponentRegistry::IsType(*e, loc.component) ||
             (!ComponentRegistry::Has(loc.component) && loc.component == e->TypeName());
    });
    if (match != existing.end()) {
      c = *match;
      existing.erase(match);
    } else {
      auto made = ComponentRegistry::Create(loc.component);
      if (!made) loc.Fail("", "unknown component type (" + RegisteredList() + ")");
      c = obj.AttachDeferred(std::move(made));
    }
    JsonFieldReader::ReadComponent(*c, entry, loc);
    // Refs wait here because their targets may not be built yet. The entry is kept by address,
    // which is why the JSON must outlive ResolveRefs.
    pending_.push_back({c, &entry, std::move(loc), &obj, &root});
  }
}

// Empties the queue before binding, so an entry is bound at most once, even if a later one throws
// or the builder goes on to another tree.
void ObjectBuilder::ResolveRefs() {
  auto pending = std::move(pending_);
  pending_.clear();
  for (const auto& p : pending) {
    PathResolver resolver(p.holder, p.root, scenePaths_ ? &scene_ : nullptr);
    JsonRefBinder::BindComponent(*p.component, *p.entry, p.location, resolver);
  }
}

// The queue goes first because it points at components about to be destroyed. Roots that are
// already gone read as null and are passed over.
void ObjectBuilder::DestroyBuilt() {
  pending_.clear();
  if (Engine::Exists())
    for (auto& r : roots_)
      if (SceneObject* o = r.get()) Engine::Get().DestroyImmediate(o);
  roots_.clear();
}

}  // namespace engine
