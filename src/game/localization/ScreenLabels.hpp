#pragma once
// Which label of a code-built screen shows which string: the screens are built in code, so their
// localizers come from this table instead of scene files. A row names the screen's template, the
// label's object path below the screen root and the string ID.
#include <span>
#include <string_view>

namespace engine {
class Transform;
}

namespace game {

struct ScreenLabel {
  const char* screen;
  const char* path;
  const char* locId;
};

std::span<const ScreenLabel> ScreenLabels();

/// Puts a LocalizerTMP for each of the screen's rows on its label, and lets the label shrink
/// (down to half its size, and clear of the sides of a box it fills) where a translation is
/// longer than the text it was laid out for. A row whose label is missing is reported on stderr
/// and skipped.
void LocalizeScreen(std::string_view screen, engine::Transform& root);

}  // namespace game
