/*
 * Finds the renderer once at start, then derives the offset from total game time, so no per-frame
 * error builds up.
 */
#include "game/decor/TextureOffsetter.hpp"

#include "engine/core/Time.hpp"
#include "engine/render/Renderer.hpp"

namespace game {

void TextureOffsetter::Start() { rend = GetComponent<engine::Renderer>(); }

void TextureOffsetter::Update() {
  if (engine::Renderer* r = rend.get()) r->material.SetTextureOffset("_MainTex", direction * engine::Time::time());
}

}  // namespace game
