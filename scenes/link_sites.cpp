/*
 * Chooses the link sites at run time: an override, when set, wins over the pair compiled in from
 * the macros.
 */
#include "scenes/link_sites.h"

#include <optional>

// Set by the build from VELURIM_LINK_SITES (scenes/CMakeLists.txt).
#ifndef VELURIM_CONTACT_SITE
#define VELURIM_CONTACT_SITE ""
#endif
#ifndef VELURIM_APP_SITE
#define VELURIM_APP_SITE ""
#endif

namespace vel {
namespace {

std::optional<LinkSites>& Override() {
  static std::optional<LinkSites> sites;
  return sites;
}

}  // namespace

const LinkSites& LinkSites::Current() {
  static const LinkSites build{VELURIM_CONTACT_SITE, VELURIM_APP_SITE};
  // While an override is set, the result refers into it, so don't keep it across Reset().
  return Override() ? *Override() : build;
}

void LinkSites::Set(LinkSites sites) {
  Override() = std::move(sites);
}

void LinkSites::Reset() {
  Override().reset();
}

}  // namespace vel
