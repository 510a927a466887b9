/*
 * Stores the request before asking for the scene, because the painting screen reads it from the
 * context while building.
 */
#include "session/app_context.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace vel {

void OpenPaintScreen(AppContext& ctx, PaintRequest request) {
  assert(ctx.services.engine && "OpenPaintScreen needs the context's engine");
  ctx.paint = std::move(request);
  ctx.services.engine->LoadScene(AppContext::kPaintScene);
}

}  // namespace vel
