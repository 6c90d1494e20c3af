#pragma once
// `blinkbow --layout-death-edges SCENE...`: lays out the kill border of level scene files. For
// each scene it loads the level, measures its solid level geometry (static colliders), places
// the four edge strips a little outside it with the game's own DeathEdge operations, spreads
// the clouds (seeded by the scene name, so a second run writes the same border) and writes the
// border into the scene file as its object "DeathBorder", replacing an earlier one. Running it
// again after the level changed lays the border out anew.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

/// 0 when every scene was laid out; 2 (with a message per failed scene) otherwise. The scene
/// files are those of `assets` (the folder the engine loads them from).
int RunDeathEdgeLayout(engine::Engine& engine, const std::vector<std::string>& scenes,
                       const std::filesystem::path& assets);

}  // namespace app
