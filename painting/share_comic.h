// Hands one file to the system share sheet with a subject, a message text and a chooser title.
// The call returns at once; the app never learns what the child chose.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace vel {

class ShareComic : public ComponentOf<ShareComic> {
 public:
  void ShareScreens(const std::string& subject, const std::string& text, const std::string& title,
                    const std::string& path);
};

}  // namespace vel
