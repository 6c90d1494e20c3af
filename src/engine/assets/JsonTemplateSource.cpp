/*
 * Turns a template file into a Template whose build function can run repeatedly. Load validates
 * the name, parses the file and checks that it holds an object; MakeJsonTemplate wraps that
 * document in a closure. Each build then makes its own tree from the shared JSON, and component or
 * reference errors surface only at that point.
 */
#include "engine/assets/JsonTemplateSource.hpp"

#include "engine/assets/JsonFile.hpp"
#include "engine/assets/ObjectBuilder.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

std::unique_ptr<Template> JsonTemplateSource::Load(const std::string& name, std::string& error) {
  if (std::string bad = CheckAssetName(name); !bad.empty()) {
    error = "bad template name: " + bad;
    return nullptr;
  }
  std::filesystem::path file = folder_ / (name + ".json");
  auto doc = ReadJsonFile(file, error);
  if (!doc) return nullptr;
  if (!doc->is_object()) {
    error = file.string() + ": a template file holds one object, not " +
            (doc->is_array() ? std::string("a list") : std::string("a plain value"));
    return nullptr;
  }
  return MakeJsonTemplate(name, std::move(doc), file.string());
}

// For a name without '/', rfind gives npos, and npos + 1 wraps to 0, so the whole name is used.
std::unique_ptr<Template> MakeJsonTemplate(const std::string& name, std::shared_ptr<const nlohmann::json> root,
                                           const std::string& file) {
  // A template in a subfolder ("enemies/archer") names its root after the last part.
  std::string rootName = name.substr(name.rfind('/') + 1);
  // Everything is captured by value; the shared pointer keeps the JSON alive as long as the
  // template can build.
  auto build = [name, rootName, root, file](Scene& scene, Transform* parent, std::string& error) -> SceneObject* {
    if (!Engine::Exists()) {
      error = file + ": templates are built only while an engine runs";
      return nullptr;
    }
    TemplateBuildScope scope(name);
    ObjectBuilder builder(file, scene, false);
    try {
      SceneObject* obj = builder.BuildTree(*root, parent, rootName, rootName);
      // References wait until the tree is complete, since a path may name an object built later.
      builder.ResolveRefs();
      return obj;
    } catch (const std::exception& e) {
      error = e.what();
    }
    // Reached only after an exception, as success has already returned.
    builder.DestroyBuilt();
    return nullptr;
  };
  return std::make_unique<Template>(name, std::move(build));
}

}  // namespace engine
