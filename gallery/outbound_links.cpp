/*
 * Opens an address in two steps: Ask hands the gate this object, a method's name and the address,
 * and the gate's message later comes back to OpenAfterGate.
 */
#include "gallery/outbound_links.h"

#include "dialogs/parental_gate.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/services/system_services.h"

namespace vel {

const MethodTable& OutboundLinks::Methods() const {
  // Messages arrive by method name, so a method called that way needs its entry here.
  static const MethodTable table{VEL_METHOD(OutboundLinks, Ask),
                                 VEL_METHOD(OutboundLinks, OpenAfterGate)};
  return table;
}

void OutboundLinks::Ask(const std::string& url) {
  if (url.empty()) {
    Log::Warning("outbound link: no address; nothing to ask for");
    return;
  }
  if (!gate) {
    Log::Error("outbound link: no parental gate; " + WithoutQuery(url) + " stays closed");
    return;
  }
  // Only the logged text loses its query; the gate receives the full address.
  Log::Info("outbound link: asking the parental gate for " + WithoutQuery(url));
  gate->ActivateParentalControl(gameObject(), VEL_NAME(OutboundLinks, OpenAfterGate), url);
}

void OutboundLinks::OpenAfterGate(const std::string& url) {
  OpenUrl(engine().services().urls, url);
}

void OutboundLinks::RemapReferences(const CloneMap& map) {
  map.Remap(gate);
}

}  // namespace vel
