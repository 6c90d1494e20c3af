#pragma once
// Test form: the impacts that got past the switch, in order.
#include <vector>

#include "platform/Haptics.hpp"

namespace platform {

class RecordingHaptics : public Haptics {
 public:
  std::vector<HapticType> impacts;

 protected:
  void Play(HapticType type) override { impacts.push_back(type); }
};

}  // namespace platform
