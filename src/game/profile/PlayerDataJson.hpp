#pragma once
#include <string>
#include <string_view>

namespace game {

class PlayerData;
class ProfileJsonWriter;

/// The profile's stored text (one line, fixed member order, empty optionals left out).
std::string WritePlayerDataJson(const PlayerData& profile);
/// The same text, written into `writer` (cleared first; its room is reused).
void WritePlayerDataJson(const PlayerData& profile, ProfileJsonWriter& writer);

/// Fills the stored members of a fresh `profile` from `text`. Accepts whitespace, null for any
/// member and unknown members; a missing member keeps its empty value. Returns false with a
/// reason in `error` when the text is not JSON or a member has the wrong type or range; `profile`
/// is then partly filled and should be discarded.
bool ReadPlayerDataJson(std::string_view text, PlayerData& profile, std::string& error);

}  // namespace game
