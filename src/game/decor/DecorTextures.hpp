#pragma once

namespace game {

/// Generated world textures of the scenes' decor: "decor_stripes" (diagonal stripes that tile,
/// for scrolling belts and banners) and "poster_0" .. "poster_2" (the menu's image sequence).
void RegisterDecorTextures();

}  // namespace game
