#pragma once
// Where the game keeps its files (settings, analytics, saves).
#include <string>

namespace engine {

/// $BLINKBOW_DATA_DIR, else $XDG_DATA_HOME/blinkbow, else $HOME/.local/share/blinkbow; empty when
/// none of them is set. A relative XDG_DATA_HOME is ignored, as the XDG rules say.
std::string DataFolderPath();

/// DataFolderPath(), created if missing. Empty, with `error` set, when there is no such folder
/// and it cannot be made.
std::string DefaultDataFolder(std::string* error = nullptr);

}  // namespace engine
