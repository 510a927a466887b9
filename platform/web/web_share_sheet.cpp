/*
 * Hands a file and its texts to the page's share script, under a name built from the path and the
 * local time; the title goes only to the log.
 */
#include "platform/web/web_share_sheet.h"

#include <emscripten/emscripten.h>

#include "platform/engine/log.h"

namespace vel {
namespace {

EM_JS(void, vel_web_share,
      (const char* path, const char* name, const char* subject, const char* text), {
        Module.velurimShare(UTF8ToString(path), UTF8ToString(name), UTF8ToString(subject),
                            UTF8ToString(text));
      });

}  // namespace

void WebShareSheet::Share(const std::string& subject, const std::string& text,
                          const std::string& title, const std::string& file_path) {
  const std::string name = SharedFileName(file_path, LocalNow());
  Log::Info("share: " + file_path + " as " + name + " (" + title + ")");
  // UTF8ToString copies each string, so the pointers need to last only for this call.
  vel_web_share(file_path.c_str(), name.c_str(), subject.c_str(), text.c_str());
}

}  // namespace vel
