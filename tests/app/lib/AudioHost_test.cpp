// Sound goes quiet while the app is paused and comes back over the first frames after it.
#include "app/lib/AudioHost.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(AudioHost, APauseSilencesTheOutputAndTheReturnFadesItBackIn) {
  AudioHost host(true);
  host.device().SetMasterVolume(0.8f);
  host.SetPaused(true);
  EXPECT_FLOAT_EQ(host.device().MasterVolume(), 0.0f);
  host.Advance(1.0f);  // no frames run in a pause; nothing comes back
  EXPECT_FLOAT_EQ(host.device().MasterVolume(), 0.0f);
  host.SetPaused(false);
  host.Advance(AudioHost::kPauseFade * 0.5f);
  EXPECT_NEAR(host.device().MasterVolume(), 0.4f, 1e-4f);
  host.SetPaused(true);  // paused again half-way: the volume to come back to stays 0.8
  host.SetPaused(false);
  host.Advance(AudioHost::kPauseFade);
  EXPECT_FLOAT_EQ(host.device().MasterVolume(), 0.8f);
  host.Advance(1.0f);
  EXPECT_FLOAT_EQ(host.device().MasterVolume(), 0.8f);
}

}  // namespace
}  // namespace app
