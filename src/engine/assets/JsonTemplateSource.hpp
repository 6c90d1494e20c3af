#pragma once
// Templates from JSON files: FOLDER/NAME.json holds one object in the object format of
// ObjectBuilder.hpp (the root; its name defaults to the template's name). For example
// templates/arrow.json:
//   {"name": "Arrow", "components": [{"type": "Arrow", "speed": 30}],
//    "children": [{"name": "Tip", "position": [0.4, 0]}]}
// Loading reads and parses the file; each Build makes the tree, binds refs, and on any error
// destroys what it made and reports "FILE: OBJECT/PATH: component T: field F: problem".
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.hpp"

namespace engine {

class JsonTemplateSource final : public TemplateSource {
 public:
  explicit JsonTemplateSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const { return folder_; }
  std::unique_ptr<Template> Load(const std::string& name, std::string& error) override;

 private:
  std::filesystem::path folder_;
};

/// A template that builds the object `root` describes; `file` names it in messages. The JSON is
/// shared, not copied, and must not change afterwards.
std::unique_ptr<Template> MakeJsonTemplate(const std::string& name, std::shared_ptr<const nlohmann::json> root,
                                           const std::string& file);

}  // namespace engine
