#include "app/lib/RenderComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/WorldText.hpp"

namespace app {

// The render module cannot register itself: it does not link the asset loader.
ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterRenderComponents, engine::Camera, engine::ShapeRenderer,
                                     engine::SpriteRenderer, engine::LineRenderer, engine::ParticleSystem,
                                     engine::WorldText, engine::Light)

}  // namespace app
