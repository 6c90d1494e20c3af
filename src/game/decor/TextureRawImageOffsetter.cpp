/*
 * Finds the raw image once at start, then places its uv corner from total game time; width and
 * height are left alone.
 */
#include "game/decor/TextureRawImageOffsetter.hpp"

#include "engine/core/Time.hpp"
#include "engine/ui/RawImage.hpp"

namespace game {

void TextureRawImageOffsetter::Start() { rend = GetComponent<engine::RawImage>(); }

void TextureRawImageOffsetter::Update() {
  engine::RawImage* image = rend.get();
  if (!image) return;
  const engine::Vector2 at = direction * engine::Time::time();
  image->uvRect.x = at.x;
  image->uvRect.y = at.y;
}

}  // namespace game
