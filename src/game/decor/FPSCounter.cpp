/*
 * Keeps a running average of the frame time in Update and prints it to the label.
 */
#include "game/decor/FPSCounter.hpp"

#include <cstdio>

#include "engine/core/Time.hpp"
#include "engine/ui/Label.hpp"

namespace game {

void FPSCounter::Fields(engine::FieldVisitor& v) {
  v("text", text);
  v("targetFramerate", targetFramerate);
}

void FPSCounter::Start() {
  if (targetFramerate > 0) engine::Time::SetTargetFrameRate(targetFramerate);
}

void FPSCounter::Update() {
  // Moves a tenth of the way each frame. Starting from 0, a first frame of 16.7 ms counts as 1.67
  // ms, so the rate reads high until the average settles.
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  engine::Label* label = text.get();
  if (!label || !(deltaTime > 0.0f)) return;
  char buf[48];
  std::snprintf(buf, sizeof(buf), "%.1f ms (%.0f fps)", deltaTime * 1000.0f, 1.0f / deltaTime);
  label->text = buf;
}

}  // namespace game
