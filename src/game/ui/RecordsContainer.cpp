/*
 * Turns each record's match and previous numbers into text and passes the pair to its line.
 */
#include "game/ui/RecordsContainer.hpp"

#include <string>

#include "game/flow/PostGameData.hpp"
#include "game/ui/RecordEntry.hpp"

namespace game {
namespace {

// Compares the numbers strictly, before they become text: 10 against 9 is a new record, 9 against
// 9 is not.
void Line(RecordEntry* entry, int match, int previous) {
  if (entry) entry->SetEntries(std::to_string(match), std::to_string(previous), match > previous);
}

}  // namespace

void RecordsContainer::AnimateLines(const PostGameData& data) {
  const MatchRecords& m = data.matchRecords;
  const MatchRecords& p = data.previousRecords;
  Line(totalDamageEntry.get(), m.maxDamage, p.maxDamage);
  Line(headshotsEntry.get(), m.maxCrits, p.maxCrits);
  Line(hitCombosEntry.get(), m.maxHitCombos, p.maxHitCombos);
}

void RecordsContainer::Fields(engine::FieldVisitor& v) {
  v("totalDamageEntry", totalDamageEntry);
  v("headshotsEntry", headshotsEntry);
  v("hitCombosEntry", hitCombosEntry);
}

}  // namespace game
