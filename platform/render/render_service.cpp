/*
 * Keeps the process-wide pointer to the installed renderer and gives a logging fallback while
 * there is none, so callers need no null check.
 */
#include "platform/render/render_service.h"

#include "platform/engine/log.h"

namespace vel {
namespace {

class NoRenderer : public RenderService {
 public:
  std::vector<uint8_t> RenderCameraToRgb(const Camera&, int w, int h) override {
    Log::Error("RenderCameraToRgb " + std::to_string(w) + "x" + std::to_string(h) +
               ": no renderer");
    return {};
  }
  ScreenCapture CaptureScreenRgba() override {
    Log::Error("CaptureScreenRgba: no renderer");
    return {};
  }
};

// Not owned: the installer must call Set(nullptr) before destroying its service, or Get() returns
// a dangling reference.
RenderService* g_service = nullptr;

}  // namespace

RenderService& RenderService::Get() {
  static NoRenderer fallback;
  return g_service ? *g_service : fallback;
}

void RenderService::Set(RenderService* service) {
  g_service = service;
}

}  // namespace vel
