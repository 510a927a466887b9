/*
 * Checks a share request and passes it on to the engine's share service, if there is one.
 */
#include "painting/share_comic.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/services/system_services.h"

namespace vel {

void ShareComic::ShareScreens(const std::string& subject, const std::string& text,
                              const std::string& title, const std::string& path) {
  // Tested before the service is looked up, so an empty path is logged as an error even where no
  // share sheet is installed.
  if (path.empty()) {
    Log::Error("ShareComic: no file to share");
    return;
  }
  ShareSheet* sheet = engine().services().share;
  if (!sheet) {
    Log::Info("share (no share sheet installed): '" + title + "', '" + subject + "', " + path);
    return;
  }
  Log::Info("share: handing " + path + " to the share sheet");
  sheet->Share(subject, text, title, path);
}

}  // namespace vel
