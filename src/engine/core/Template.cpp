/*
 * Keeps one process-wide table of named recipes and turns a recipe into an object tree in a scene.
 * A lookup tries the table, then the remembered failures, then the installed source, and keeps the
 * outcome either way. The table owns its templates, so pointers from Find die when the name is
 * registered again, forgotten or cleared.
 */
#include "engine/core/Template.hpp"

#include <cstdio>

#include "engine/core/Engine.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

namespace detail {
extern int g_buildDepth;
}

namespace {
struct Registry {
  std::map<std::string, std::unique_ptr<Template>> templates;
  std::map<std::string, std::string> failures;  // reported once each
  // Not owned: must stay alive while installed, since a Find that misses both maps calls it.
  TemplateSource* source = nullptr;
  std::string lastError;
};
Registry& R() {
  static Registry r;
  return r;
}

SceneObject* Build(const Template& t, Scene& scene, Transform* parent) {
  std::string error;
  // A counter, not a flag: if a builder instantiates another template, the depth goes 1, 2, 1 and
  // the outer build still counts as running.
  ++detail::g_buildDepth;
  SceneObject* root = t.Build(scene, parent, error);
  --detail::g_buildDepth;
  if (!root) {
    std::fprintf(stderr, "template '%s': %s\n", t.name().c_str(), error.c_str());
    R().lastError = error;
  }
  return root;
}
}  // namespace

const Template* TemplateRef::get() const { return name.empty() ? nullptr : Templates::Find(name); }

void Templates::Register(const std::string& name, Template::Builder build) {
  R().templates[name] = std::make_unique<Template>(name, std::move(build));
  R().failures.erase(name);
}

void Templates::SetSource(TemplateSource* source) { R().source = source; }

const Template* Templates::Find(const std::string& name) {
  auto& r = R();
  if (auto it = r.templates.find(name); it != r.templates.end()) return it->second.get();
  // A failed name is not loaded again, even from a new source, until Register, Forget or Clear
  // drops the failure.
  if (auto f = r.failures.find(name); f != r.failures.end()) {
    r.lastError = f->second;
    return nullptr;
  }
  std::string error = "no template named '" + name + "'";
  if (r.source) {
    error.clear();
    if (auto t = r.source->Load(name, error)) {
      const Template* raw = t.get();
      r.templates[name] = std::move(t);
      return raw;
    }
  }
  std::fprintf(stderr, "template '%s': %s\n", name.c_str(), error.c_str());
  r.failures[name] = error;
  r.lastError = error;
  return nullptr;
}

const std::string& Templates::LastError() { return R().lastError; }

void Templates::Clear() {
  R().templates.clear();
  R().failures.clear();
}

void Templates::Forget(const std::string& name) {
  R().templates.erase(name);
  R().failures.erase(name);
}

SceneObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  // A parent's own scene wins over the active one, so the new tree lands beside its parent.
  Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : Engine::Get().ActiveScene();
  SceneObject* root = Build(t, scene, parent);
  if (!root) return nullptr;
  // Posed before Awaken, so code run by waking already sees the final world pose.
  root->transform().SetPositionAndRotation(position, rotation);
  root->Awaken();
  return root;
}

SceneObject* InstantiateDormant(const Template& t, Scene& scene) {
  SceneObject* root = Build(t, scene, nullptr);
  if (!root) return nullptr;
  root->SetActive(false);  // still waiting for Awaken: no hook runs
  root->PrepareDormant();
  return root;
}

SceneObject* Instantiate(const std::string& name, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
  const Template* t = Templates::Find(name);
  return t ? Instantiate(*t, position, rotation, parent) : nullptr;
}

}  // namespace engine
