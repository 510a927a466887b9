// Shares a file of the data folder from the browser: through the Web Share API with the file
// where the browser can share files (phones and tablets), otherwise as a download; either way
// under the name SharedFileName gives ("velurim-desenho-2027-01-02.png"), while the file in the
// data folder keeps its own. The page script does the work (Module.velurimShare).
#pragma once

#include "platform/services/system_services.h"

namespace vel {

class WebShareSheet : public ShareSheet {
 public:
  void Share(const std::string& subject, const std::string& text, const std::string& title,
             const std::string& file_path) override;
};

}  // namespace vel
