/*
 * Plays the splash as one coroutine that starts tweens and sleeps beside them. The tweens are not
 * awaited; the waits alone set the pace, so with the default values the end is reported after 0.5
 * + 0.4 + 1.0 = 1.9 seconds.
 */
#include "game/flow/SplashPresentation.hpp"

#include "engine/core/Ease.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/flow/BrellowSplashScreen.hpp"

namespace Brellow {
namespace {

void TweenScale(const engine::Ref<engine::Transform>& t, engine::Vector3 to, float seconds, engine::EaseType ease) {
  if (!t) return;
  // The callbacks need their own handle, since t is a reference to the caller's.
  engine::Ref<engine::Transform> target = t;
  engine::Tweens::To([target] { return target ? target->localScale() : engine::Vector3{}; },
                     [target](engine::Vector3 s) {
                       if (target) target->SetLocalScale(s);
                     },
                     to, seconds)
      .SetEase(ease)
      .SetTarget(target.get());
}

}  // namespace

void SplashPresentation::Start() { StartRoutine(IPresent()); }

engine::Routine SplashPresentation::IPresent() {
  // Start poses are set before the first wait, so the finished mark does not flash up first.
  if (markGroup) markGroup->alpha = 0.0f;
  if (title) title->SetLocalScale({titleStartScale, titleStartScale, 1});
  if (underline) underline->SetLocalScale({0, 1, 1});

  if (markGroup) {
    engine::Ref<engine::CanvasGroup> g = markGroup;
    engine::Tweens::To([g] { return g ? g->alpha : 0.0f; },
                       [g](float a) {
                         if (g) g->alpha = a;
                       },
                       1.0f, fadeIn)
        .SetTarget(g.get());
  }
  // Runs 0.2 seconds past the fade, so the title is still settling when the haptic fires and the
  // underline starts.
  TweenScale(title, {1, 1, 1}, fadeIn + 0.2f, engine::EaseType::OutBack);
  co_await engine::WaitSeconds(fadeIn);

  if (splash) splash->OnLittleHaptic();
  TweenScale(underline, {1, 1, 1}, kSweep, engine::EaseType::OutCubic);
  co_await engine::WaitSeconds(kSweep + hold);

  if (splash) splash->OnPresentationComplete();
}

void SplashPresentation::Fields(engine::FieldVisitor& v) {
  v("splash", splash);
  v("markGroup", markGroup);
  v("title", title);
  v("underline", underline);
  v("titleStartScale", titleStartScale);
  v("fadeIn", fadeIn);
  v("hold", hold);
}

}  // namespace Brellow
