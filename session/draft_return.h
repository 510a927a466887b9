// The return to the picture in progress: a usable draft found at start (the app checks it and
// leaves it in the context's pendingDraft) is opened on the painting screen in place of the
// gallery, once, at the first point of the start where the age is known: at the intro's end
// (ControlIntro), or, on a start that must still ask the age, once the age menu's OK is pressed
// (ChooseImage).
//
// Opening sets the tool level of the stored age and opens the painting screen (OpenPaintScreen)
// on the draft's line art and colour layer and, for a draft of a saved picture, that picture's
// number, so that Yes saves over the picture it came from. Back and the question then work as
// always.
#pragma once

namespace vel {

struct AppContext;

class DraftReturn {
 public:
  // Opens the painting screen on the draft waiting in `ctx` (see above) and forgets it; false
  // when none waits or no age is known yet (the draft keeps waiting).
  static bool OpenPending(AppContext& ctx);
};

}  // namespace vel
