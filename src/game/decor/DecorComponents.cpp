/*
 * Registers the decor component types in one call and sets up the generated textures along with
 * them. A new decor component needs both its include and an entry in the macro list.
 */
#include "game/decor/DecorComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/render/VideoPlayer.hpp"
#include "game/decor/DebugObject.hpp"
#include "game/decor/DecorTextures.hpp"
#include "game/decor/Destroyer.hpp"
#include "game/decor/FPSCounter.hpp"
#include "game/decor/FollowTarget.hpp"
#include "game/decor/JumpAndSpinAnimation.hpp"
#include "game/decor/LowFPSShadowController.hpp"
#include "game/decor/NonDrawingGraphic.hpp"
#include "game/decor/RotateAnimation.hpp"
#include "game/decor/ScaleAnimation.hpp"
#include "game/decor/SimpleMeshCombineMaster.hpp"
#include "game/decor/SolidGradientShaderOffsetter.hpp"
#include "game/decor/TextureOffsetter.hpp"
#include "game/decor/TextureRawImageOffsetter.hpp"
#include "game/decor/VideoStreamer.hpp"

namespace game {

void RegisterDecorComponents() {
  // VideoPlayer is an engine type, hence the qualified name among the game's own components.
  ENGINE_REGISTER_COMPONENTS(JumpAndSpinAnimation, RotateAnimation, ScaleAnimation, SolidGradientShaderOffsetter,
                             TextureOffsetter, TextureRawImageOffsetter, LowFPSShadowController, VideoStreamer,
                             Destroyer, DebugObject, FollowTarget, FPSCounter, NonDrawingGraphic,
                             SimpleMeshCombineMaster, engine::VideoPlayer);
  // Only hands a maker function to the texture library, and repeated calls have no further effect
  // because the function remembers its first run.
  RegisterDecorTextures();
}

}  // namespace game
