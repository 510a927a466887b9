// The UrlOpener over SDL_OpenURL (the desktop's default handler: browser, mail program, image
// viewer). SDL cannot tell whether the handler started; a failure to ask is logged.
#pragma once

#include "platform/services/system_services.h"

namespace vel {

class SdlUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override;
};

// For headless runs and tests: logs what would be opened and keeps the last address.
class LoggingUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override;
  const std::string& last() const { return last_; }
  int count() const { return count_; }

 private:
  std::string last_;
  int count_ = 0;
};

}  // namespace vel
