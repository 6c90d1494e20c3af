#pragma once
// A video source as scenes describe it. The engine has no video decoder: Prepare reports an
// error at once to every error listener and the player never becomes prepared, so a component
// that shows videos falls back to what it does on an error.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/TextureId.hpp"

namespace engine {

class VideoPlayer final : public Component {
 public:
  ENGINE_COMPONENT(VideoPlayer)
  using ErrorHandler = std::function<void(VideoPlayer&, const std::string&)>;

  std::string url;
  bool isLooping = true;
  std::vector<ErrorHandler> errorReceived;

  void Fields(FieldVisitor& v) override {
    v("url", url);
    v("isLooping", isLooping);
  }
  void Prepare() {
    const std::string message = "no video decoder in this build (" + (url.empty() ? std::string("no url") : url) + ")";
    auto handlers = errorReceived;  // a handler may add or drop listeners
    for (auto& h : handlers)
      if (h) h(*this, message);
  }
  bool isPrepared() const { return false; }
  bool isPlaying() const { return false; }
  void Play() {}
  /// The decoded frame; never valid without a decoder.
  TextureId texture() const { return {}; }
};

}  // namespace engine
