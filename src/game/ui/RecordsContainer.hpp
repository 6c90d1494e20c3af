#pragma once
// The records table of the result screens: total damage, critical hits and the best hit combo of
// the match, each beside the player's record from before the match.
#include "engine/core/Component.hpp"

namespace game {

class RecordEntry;
struct PostGameData;

class RecordsContainer : public engine::Component {
 public:
  ENGINE_COMPONENT(RecordsContainer)

  engine::Ref<RecordEntry> totalDamageEntry;
  engine::Ref<RecordEntry> headshotsEntry;
  engine::Ref<RecordEntry> hitCombosEntry;

  void AnimateLines(const PostGameData& data);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
