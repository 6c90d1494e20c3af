/*
 * Start reads the band position that Update then swings about, so the read has to come before the
 * first write. The phase comes from game time, not from time since Start, so objects with equal
 * multipliers swing in step.
 */
#include "game/decor/SolidGradientShaderOffsetter.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace game {

void SolidGradientShaderOffsetter::Fields(engine::FieldVisitor& v) {
  v("r", r);
  v("offset", offset);
  v("timeMultiplier", timeMultiplier);
}

void SolidGradientShaderOffsetter::Start() {
  engine::Renderer* rend = r.get();
  if (!rend) return;
  // A shape's band starts where its file puts it until the material says otherwise.
  const auto* shape = dynamic_cast<const engine::ShapeRenderer*>(rend);
  // The second argument is the value used when the material has no position of its own.
  startingOffset = rend->material.GetFloat("_Position", shape ? shape->bandPosition : 0.0f);
}

void SolidGradientShaderOffsetter::Update() {
  if (engine::Renderer* rend = r.get())
    rend->material.SetFloat("_Position", startingOffset + offset * std::sin(engine::Time::time() * timeMultiplier));
}

}  // namespace game
