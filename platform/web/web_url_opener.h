// Opens addresses in a new browser tab, with no link back to this page ("noopener"), so the
// page the child was on stays as it was.
#pragma once

#include "platform/services/system_services.h"

namespace vel {

class WebUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override;
};

}  // namespace vel
