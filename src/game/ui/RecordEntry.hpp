#pragma once
// One line of the result screens' records table: this match's value beside the best one. The
// best column always shows the best value after the match; it turns the record colour when the
// match set or tied the record, and the tag marks only a new record.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace game {

class RecordEntry : public engine::Component {
 public:
  ENGINE_COMPONENT(RecordEntry)

  engine::Ref<engine::Label> entry1;  // this match
  engine::Ref<engine::Label> entry2;  // the record column
  engine::Ref<engine::SceneObject> newTag;
  engine::Color recordTextColor{0.0f, 1.0f, 0.0f, 1.0f};

  void SetEntries(const std::string& first, const std::string& second, bool newRecord);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
