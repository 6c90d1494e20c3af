/*
 * Writes one record line: two values, their colours and the tag, each skipped if its reference is
 * empty.
 */
#include "game/ui/RecordEntry.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Label.hpp"

namespace game {

void RecordEntry::SetEntries(const std::string& first, const std::string& second, bool newRecord) {
  if (entry1) {
    entry1->text = first;
    entry1->color = engine::Color::white();
  }
  if (entry2) {
    // With first "12", second "9" and newRecord set, this column shows "12", as the old best is
    // beaten.
    entry2->text = newRecord ? first : second;
    // A tie reaches the record too: coloured, but no tag.
    entry2->color = newRecord || first == second ? recordTextColor : engine::Color::white();
  }
  if (newTag) newTag->SetActive(newRecord);
}

void RecordEntry::Fields(engine::FieldVisitor& v) {
  v("entry1", entry1);
  v("entry2", entry2);
  v("newTag", newTag);
  v("recordTextColor", recordTextColor);
}

}  // namespace game
