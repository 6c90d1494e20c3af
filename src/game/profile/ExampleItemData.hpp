#pragma once
#include <string>

#include "game/profile/ItemData.hpp"

namespace game {

/// The pattern for a further item kind: one extra field beside the common ones.
class ExampleItemData : public ItemData {
 public:
  static constexpr const char* kKind = "Example";

  std::string exampleExtraData;

  const char* Kind() const override { return kKind; }
  void Fields(engine::FieldVisitor& v) override {
    ItemData::Fields(v);
    v("exampleExtraData", exampleExtraData);
  }
};

}  // namespace game
