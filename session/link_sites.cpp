#include "session/link_sites.h"

// Set by the build from VELURIM_LINK_SITES (session/CMakeLists.txt).
#ifndef VELURIM_CONTACT_SITE
#define VELURIM_CONTACT_SITE ""
#endif
#ifndef VELURIM_APP_SITE
#define VELURIM_APP_SITE ""
#endif

namespace vel {

LinkSites LinkSites::FromBuild() {
  return {VELURIM_CONTACT_SITE, VELURIM_APP_SITE};
}

}  // namespace vel
