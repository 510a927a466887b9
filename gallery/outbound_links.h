// The gallery's way out to the system browser: every address that leaves the app from the
// gallery (the settings' links, the more-apps page) is asked for here, and opens only after a
// grown-up has answered the parental gate.
//
//   Ask(url)            opens the gate over the gallery, with OpenAfterGate and the address as
//                       the success message; nothing opens yet. An empty address asks nothing.
//   OpenAfterGate(url)  the gate's success message: opens the address at once (OpenUrl),
//                       with a log line that leaves out the address's query and fragment.
//
// Closing the gate, or a wrong answer, opens nothing. Without a gate nothing ever opens (an
// error line): no address leaves the app unguarded.
//
// Scene data: `gate`, the scene's parental gate. The success message goes to this component's
// object, so no other component there may have a method named OpenAfterGate.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace vel {

class ParentalGate;

class OutboundLinks : public ComponentOf<OutboundLinks> {
 public:
  const MethodTable& Methods() const override;

  void Ask(const std::string& url);
  void OpenAfterGate(const std::string& url);
  void RemapReferences(const CloneMap& map) override;

  // ----- scene data -----
  ParentalGate* gate = nullptr;
};

}  // namespace vel
