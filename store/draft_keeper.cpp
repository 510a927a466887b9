/*
 * Tracks change counts against what the draft on disk holds and writes the layer out in the
 * background once painting pauses or has gone on too long. Each frame, LateUpdate notes new
 * changes, collects a finished write and decides whether to start another; StartWrite copies the
 * pixels and hands them to the job, and Collect turns the job's answer into the held or failed
 * state. WriteNow runs the same steps but blocks until they finish. Start must run first, since
 * without its job LateUpdate and WriteNow return at once.
 */
#include "store/draft_keeper.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/storage/crc32.h"
#include "store/picture_draft.h"
#include "store/saved_pictures.h"

namespace vel {
void DraftKeeper::WriteAllNow(const Engine& engine, const char* why) {
  for (DraftKeeper* keeper : engine.AllOf<DraftKeeper>()) keeper->WriteNow(why);
}

void DraftKeeper::RemapReferences(const CloneMap& map) {
  map.Remap(imageToPaint);
  layerChanges.Remap(map);
  strokeUnderWay.Remap(map);
  layerBeforeStroke.Remap(map);
}

DraftKeeper::Moment DraftKeeper::Now() const {
  return {engine().time(), WallClock::now()};
}

// Either clock is enough: with 0.1 s passed in engine time but 0.6 s on the wall, a wait of 0.5 s
// is over.
bool DraftKeeper::Elapsed(const Moment& since, const Moment& now, double seconds) {
  return now.engine - since.engine >= seconds ||
         std::chrono::duration<double>(now.wall - since.wall).count() >= seconds;
}

void DraftKeeper::Start() {
  job_ = std::make_shared<BackgroundJob>();
  writeOk_ = std::make_shared<bool>(false);
  // The layer as it was opened is what the picture (or the draft it came from) already holds.
  seen_ = held_ = layerChanges ? layerChanges() : 0;
  trace_ = std::getenv("VELURIM_TRACE_DRAFT") != nullptr;
  traced_ = seen_;
  if (trace_) Trace("opened");
}

void DraftKeeper::Trace(const char* what) {
  const Texture* layer =
      imageToPaint && imageToPaint->sprite() ? imageToPaint->sprite()->texture.get() : nullptr;
  if (!layer) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(layer->data());
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", Crc32(bytes, layer->pixelCount() * sizeof(Rgba32)));
  Log::Info(std::string("draft trace: ") + what + " " + std::to_string(seen_) + " crc " + crc);
}

void DraftKeeper::OnDestroy() {
  // The screen closes without an answer only when the app goes: keep what is on it.
  if (!discarded_) WriteNow("the painting screen closes");
  // The job reads pixels_ through a plain pointer into this component, so it must have ended
  // before the component goes.
  if (job_) job_->Wait();
}

void DraftKeeper::LateUpdate() {
  if (discarded_ || !enabledForTesting || !layerChanges || !job_) return;
  const Moment now = Now();
  const uint64_t changes = layerChanges();
  if (changes != seen_) {
    // Only the first change beyond what is held, or being written, starts the longest wait. With 4
    // held, change 5 sets this time and change 6 leaves it alone, so steady painting cannot keep
    // pushing the write back.
    if (seen_ == (writing_ ? inFlight_ : held_)) firstUnheld_ = now;
    seen_ = changes;
    lastChange_ = now;
  }
  if (trace_ && seen_ != traced_ && !(strokeUnderWay && strokeUnderWay())) {
    traced_ = seen_;
    Trace("change");
  }
  Engine& eng = engine();
  if (writing_) {
    if (job_->Busy()) {
      eng.RequestFrameIn(kPollSeconds);  // to collect the write when it is done
      return;
    }
    Collect();
  }
  // After a failure the same count is not retried on every frame; a new change has to arrive
  // first. WriteNow does not look at this and does try again.
  if (seen_ == held_ || (failed_ && seen_ == failedAt_)) return;
  if (strokeUnderWay && strokeUnderWay()) return;  // input is under way: every frame runs
  // With the first unheld change at 9.7 s, the last at 10.0 s and now 10.1 s, neither wait is
  // over; 0.4 s and 0.6 s remain, so a frame is asked for in 0.4 s.
  if (!Elapsed(lastChange_, now, kQuietSeconds) &&
      !Elapsed(firstUnheld_, now, kLongestWaitSeconds)) {
    // Frames may stop meanwhile: look again when the first of the two waits ends.
    eng.RequestFrameIn(std::min(kQuietSeconds - (now.engine - lastChange_.engine),
                                kLongestWaitSeconds - (now.engine - firstUnheld_.engine)));
    return;
  }
  StartWrite(seen_, false);
  // StartWrite leaves writing_ false when it finds no layer or no picture store, and then there is
  // nothing to collect.
  if (writing_) eng.RequestFrameIn(kPollSeconds);
}

void DraftKeeper::WriteNow(const char* why) {
  if (discarded_ || !enabledForTesting || !layerChanges || !job_) return;
  if (writing_) {
    // The earlier write is collected before the counts are compared, because held_ only moves
    // forward in Collect.
    job_->Wait();
    Collect();
  }
  seen_ = layerChanges();
  if (seen_ == held_) return;
  Log::Info(std::string("draft keeper: writing the draft at once: ") + why);
  StartWrite(seen_, strokeUnderWay && strokeUnderWay());
  job_->Wait();
  Collect();
}

void DraftKeeper::StartWrite(uint64_t changes, bool beforeStroke) {
  Texture* layer = imageToPaint && imageToPaint->sprite() && imageToPaint->sprite()->texture
                       ? imageToPaint->sprite()->texture.get()
                       : nullptr;
  if (!layer || !ctx().services.pictures) {
    Log::Error("draft keeper: no colour layer or no data folder; no draft is kept");
    discarded_ = true;
    return;
  }
  const size_t count = layer->pixelCount();
  std::span<const Rgba32> source(layer->data(), count);
  if (beforeStroke && layerBeforeStroke) {
    std::span<const Rgba32> before = layerBeforeStroke();
    // A snapshot of another size would not match the width and height passed to the encoder, so
    // the current layer is used instead.
    if (before.size() == count) source = before;
  }
  // The job gets this copy, so painting can go on changing the layer meanwhile. pixels_ must stay
  // untouched until the job is done.
  pixels_.assign(source.begin(), source.end());
  inFlight_ = changes;
  writing_ = true;
  DataFolder* folder = &ctx().services.pictures->folder();
  const int width = layer->width(), height = layer->height();
  const PaintRequest& request = ctx().paint;
  const int32_t number = request.isLoadingImage() ? request.currentImageLoaded : 0;
  job_->Start([folder, pixels = &pixels_, ok = writeOk_, width, height,
               lineArt = request.currentSelectedImage, number] {
    *ok =
        PictureDraft(*folder).Write(PictureDraft::Encode(*pixels, width, height, lineArt, number));
  });
}

void DraftKeeper::Collect() {
  writing_ = false;
  if (*writeOk_) {
    held_ = inFlight_;
    failed_ = false;
    ++draftsWritten;
    Log::Debug("draft keeper: draft written (change " + std::to_string(held_) + ")");
    return;
  }
  Log::Error("draft keeper: the draft could not be written; it is tried again at the next change");
  failed_ = true;
  failedAt_ = seen_;
}

void DraftKeeper::Discard() {
  if (job_) {
    // Waiting comes before removing: a write still running could otherwise put the draft back
    // after it was deleted.
    job_->Wait();
    if (writing_) Collect();
  }
  discarded_ = true;
  if (!ctx().services.pictures) return;
  PictureDraft draft(ctx().services.pictures->folder());
  if (draft.Exists() && draft.Remove()) Log::Info("draft keeper: the draft is removed");
}

}  // namespace vel
