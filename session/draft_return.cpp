#include "session/draft_return.h"

#include <optional>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/storage/prefs_store.h"
#include "session/gamevars.h"
#include "session/pref_keys.h"
#include "session/tool_level.h"

namespace vel {
namespace {

std::optional<PendingDraft>& Pending() {
  static std::optional<PendingDraft> pending;
  return pending;
}

}  // namespace

void DraftReturn::Offer(PendingDraft draft) {
  Pending() = std::move(draft);
}

bool DraftReturn::HasPending() {
  return Pending().has_value();
}

void DraftReturn::ResetForNewProcess() {
  Pending().reset();
}

bool DraftReturn::OpenPending() {
  if (!Pending()) return false;
  if (!PrefsStore::HasInstance() || !PrefsStore::Instance().HasKey(prefkeys::kAgeSelected))
    return false;
  Engine& engine = Engine::Current();
  if (!engine.HasScene(kPaintScene)) {
    Log::Error("draft return: no painting scene is registered; the draft waits");
    return false;
  }
  PendingDraft draft = std::move(*Pending());
  Pending().reset();
  const int age = PrefsStore::Instance().GetInt(prefkeys::kAgeSelected, 12);
  Gamevars::hasSettedAge = true;
  Gamevars::currentInterfaceType = LevelForAge(age);
  Gamevars::currentSelectedImage = draft.lineArtName;
  Gamevars::isLoadingImage = draft.number > 0;
  Gamevars::currentImageLoaded = draft.number;
  Gamevars::bitesImageLoaded = draft.png;
  Gamevars::draftLayerLoaded = std::move(draft.png);
  Log::Info("draft return: opening the picture in progress (" + draft.lineArtName +
            (draft.number > 0 ? ", saved picture " + std::to_string(draft.number) : ", new") + ")");
  engine.LoadScene(kPaintScene);
  return true;
}

}  // namespace vel
