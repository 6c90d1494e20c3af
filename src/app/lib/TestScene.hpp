#pragma once
// "RenderTest": a still scene with one of everything the world renderer draws (sky, slabs, stick
// figures, a fading trajectory, a burst of sparks mid-flight, a label), for screenshots:
//   blinkbow --scene RenderTest --screenshot shot.png --frames 30
namespace engine {
class SceneManager;
}

namespace app {
void RegisterRenderTestScene(engine::SceneManager& scenes);
}
