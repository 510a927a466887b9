// The painting screen's draft keeper: while the picture has changes that the child has not
// answered (neither saved by Yes nor thrown away by No), it keeps a draft of it in the data
// folder (PictureDraft): the colour layer, the line-art name and, for a reopened picture, its
// number.
//
// When a draft is written:
//   - after a change settles: kQuietSeconds after the last change, or kLongestWaitSeconds after
//     the first change the draft does not hold yet when the child keeps painting, so a finished
//     fill or stroke is kept within about a second (the promise is at most 2 s);
//   - never while a stroke is under way (the stroke's end is its change);
//   - at once (WriteNow) when the page is hidden, the window closes or the app quits; during a
//     stroke that draft is the picture as it was when the stroke began;
//   - off the frame: the frame only copies the layer; the encoding and the atomic, durable
//     write run as a BackgroundJob (on a thread of its own on the desktop; in the browser, which
//     has no threads, within the frame).
// A change is anything the layer's writers report (fills, stroke frames, undo); the keeper
// looks in LateUpdate, after the brush has reported its frame. Time is counted
// both in the engine's time and on the wall clock, whichever passes first, so a slow frame
// (or a fast replay) never delays a draft past its promise.
//
// With the environment variable VELURIM_TRACE_DRAFT set (the kill test), each change that has
// ended (no stroke under way) is logged with the CRC-32 of the layer's pixels, and so is the
// layer the screen opened on, so that a test can tell which change a draft on the disk holds.
//
// Discard (Yes once the picture is saved, or No) waits for a write under way, removes the draft
// and keeps no more drafts on this screen. A write that fails is logged and tried again at the
// next change.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/component_call.h"
#include "platform/services/background_job.h"
#include "session/app_context.h"

namespace vel {

class Engine;
class SpriteRenderer;

// Its builder gives it the app context (the picture the screen opened: line art and number).
class DraftKeeper : public ComponentOf<DraftKeeper>, public ContextLink {
 public:
  static constexpr double kQuietSeconds = 0.5;
  static constexpr double kLongestWaitSeconds = 1.0;
  // How often a write in flight is looked at while nothing else runs frames.
  static constexpr double kPollSeconds = 0.05;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void RemapReferences(const CloneMap& map) override;

  // Writes the draft now when the picture has changes it does not hold (waiting for a write
  // under way first). `why` goes into the log line.
  void WriteNow(const char* why);
  // Removes the draft and keeps no more on this screen.
  void Discard();

  // WriteNow on every keeper `engine` runs (the painting screen's, when it is open): for the
  // app's lifecycle (going to the background, quitting).
  static void WriteAllNow(const Engine& engine, const char* why);

  // Benchmarks only: false keeps no drafts (the reference a draft's cost is measured against).
  bool enabledForTesting = true;

  // ----- scene data -----
  SpriteRenderer* imageToPaint = nullptr;  // the colour layer
  // How many changes the layer has had (the Picture's changeCount).
  ComponentCall<uint64_t()> layerChanges;
  // A stroke is under way (Brush::IsStroking).
  ComponentCall<bool()> strokeUnderWay;
  // The layer as it was when the stroke under way began (the undo snapshot); empty when there
  // is none.
  ComponentCall<std::span<const Rgba32>()> layerBeforeStroke;

  // ----- kept by the component -----
  uint64_t draftsWritten = 0;  // successful writes on this screen, for tests and the log

 private:
  using WallClock = std::chrono::steady_clock;
  struct Moment {
    double engine = 0;
    WallClock::time_point wall{};
  };
  Moment Now() const;
  static bool Elapsed(const Moment& since, const Moment& now, double seconds);
  // Copies the layer (or the layer before the stroke, with `beforeStroke`) and starts the
  // write of the draft holding change `changes`.
  void StartWrite(uint64_t changes, bool beforeStroke);
  // Takes the result of a finished write.
  void Collect();
  void Trace(const char* what);

  std::shared_ptr<BackgroundJob> job_;  // made at start; clones share no job
  std::vector<Rgba32> pixels_;          // the copy a write encodes; the job's while busy
  std::shared_ptr<bool> writeOk_;       // the job's answer
  bool writing_ = false;                // a started write has not been collected
  uint64_t seen_ = 0;                   // changes seen so far
  uint64_t held_ = 0;                   // changes the draft on the disk holds
  uint64_t inFlight_ = 0;               // changes the write under way holds
  uint64_t failedAt_ = 0;               // a write of this many changes failed: wait for more
  bool failed_ = false;
  bool discarded_ = false;
  bool trace_ = false;
  uint64_t traced_ = 0;  // changes traced so far
  Moment lastChange_, firstUnheld_;
};

}  // namespace vel
