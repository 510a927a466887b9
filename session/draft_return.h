// The return to the picture in progress: a usable draft found at start (the app checks it and
// offers it here) is opened on the painting screen in place of the gallery, once, at the first
// point of the start where the age is known: at the intro's end (ControlIntro), or, on a start
// that must still ask the age, once the age menu's OK is pressed (ChooseImage).
//
// Opening sets what the painting screen reads (Gamevars): the line art, the draft's colour
// layer, the tool level of the stored age and, for a draft of a saved picture, that picture's
// number, so that Yes saves over the picture it came from. Back and the question then work as
// always.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vel {

struct PendingDraft {
  std::string lineArtName;
  int32_t number = 0;  // the saved picture it reopens (checked live); 0 for a new picture
  std::shared_ptr<const std::vector<uint8_t>> png;
};

class DraftReturn {
 public:
  static constexpr const char* kPaintScene = "Paint";

  // The app's start: `draft` waits to be opened.
  static void Offer(PendingDraft draft);
  static bool HasPending();
  // Opens the painting screen on the waiting draft (see above) and forgets it; false when
  // none waits or no age is known yet (the draft keeps waiting).
  static bool OpenPending();
  // Tests only: no draft waits.
  static void ResetForNewProcess();
};

}  // namespace vel
