/*
 * Turns a waiting draft into a paint request and opens it. All the checks come first, so a failed
 * one leaves the draft and the settings untouched.
 */
#include "session/draft_return.h"

#include <optional>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/storage/prefs_store.h"
#include "session/app_context.h"
#include "session/pref_keys.h"
#include "session/tool_level.h"

namespace vel {

bool DraftReturn::OpenPending(AppContext& ctx) {
  if (!ctx.pendingDraft) return false;
  PrefsStore* prefs = ctx.services.prefs;
  if (!prefs || !prefs->HasKey(prefkeys::kAgeSelected)) return false;
  Engine* engine = ctx.services.engine;
  if (!engine || !engine->HasScene(AppContext::kPaintScene)) {
    Log::Error("draft return: no painting scene is registered; the draft waits");
    return false;
  }
  // Emptying the slot before the screen opens makes a second call return false.
  PendingDraft draft = std::move(*ctx.pendingDraft);
  ctx.pendingDraft.reset();
  const int age = prefs->GetInt(prefkeys::kAgeSelected, 12);
  ctx.settings.hasSettedAge = true;
  ctx.settings.currentInterfaceType = LevelForAge(age);
  Log::Info("draft return: opening the picture in progress (" + draft.lineArtName +
            (draft.number > 0 ? ", saved picture " + std::to_string(draft.number) : ", new") + ")");
  // Serves a new picture too: number 0 keeps isLoadingImage() false. Both fields share the same
  // bytes, so the pointer is copied here and moved only afterwards.
  PaintRequest request = PaintRequest::SavedPicture(draft.lineArtName, draft.number, draft.png);
  request.draftLayerLoaded = std::move(draft.png);
  OpenPaintScreen(ctx, std::move(request));
  return true;
}

}  // namespace vel
