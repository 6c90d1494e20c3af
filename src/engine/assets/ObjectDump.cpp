/*
 * Writes an object tree as JSON in the loader's format, and copies a tree by feeding that dump
 * back through ObjectBuilder. Dump recurses over the children and lets each component list its own
 * fields, with references turned into paths. CloneObject builds, resolves refs and awakens in that
 * order, and removes the partial copy if a step throws.
 */
#include "engine/assets/ObjectDump.hpp"

#include <algorithm>
#include <exception>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/JsonFieldWriter.hpp"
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

// Climbs from target, collecting names until it meets root: Head under Body gives "Body/Head". If
// root is never met, target lies outside the dumped tree and gets its scene path. holder is tested
// first, so a root that refers to itself is written as ".".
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
    const JsonFieldWriter::RefWriter refs = [&](const char*, SceneObject* target) {
      return target ? ojson(PathFrom(root, obj, *target)) : ojson(nullptr);
    };
    JsonFieldWriter w(entry, refs);
    c->Fields(w);
    comps.push_back(std::move(entry));
  }
  j["components"] = std::move(comps);
  ojson kids = ojson::array();
  // Children already marked destroyed are left out, so a copy does not bring them back.
  for (Transform* ch : t.children())
    if (!ch->gameObject().destroyed()) kids.push_back(Dump(ch->gameObject(), root));
  j["children"] = std::move(kids);
  return j;
}
}  // namespace

nlohmann::ordered_json DumpObject(SceneObject& root) { return Dump(root, root); }

SceneObject* CloneObject(SceneObject& source, Transform* parent, std::string* error) {
  // The builder keeps pointers into this tree, so it has to live until ResolveRefs is done.
  const nlohmann::json tree = DumpObject(source);
  Scene* scene = parent ? parent->gameObject().scene() : source.scene();
  if (!scene) scene = &Engine::Get().ActiveScene();
  // Scene paths are allowed because refs that leave the tree are dumped as "/Top/Child".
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
