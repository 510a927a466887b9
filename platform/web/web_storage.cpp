#include "platform/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/engine/log.h"
#include "platform/services/system_services.h"
#include "platform/storage/data_folder.h"
#include "platform/web/web_page.h"

namespace vel {
namespace {

// `paths`: whole paths, one a line. 1 once IndexedDB holds them as they are now, 0 when it did
// not (logged by the page script).
EM_ASYNC_JS(int, vel_web_store_and_wait, (const char* paths),
            { return await Module.velurimStore(UTF8ToString(paths).split('\n')); });

EM_JS(void, vel_web_store_later, (const char* paths),
      { Module.velurimStore(UTF8ToString(paths).split('\n')); });

EM_JS(int, vel_web_storage_persisted, (), { return Module.velurimPersisted(); });

}  // namespace

void WebStorage::Install(DataFolder& folder) {
  folder.SetPersistHook(&WebStorage::Persist);
}

bool WebStorage::Persist(std::span<const std::string> paths) {
  std::string joined;
  for (const std::string& p : paths) {
    if (!joined.empty()) joined += '\n';
    joined += p;
  }
  if (WebPage::state().withoutWaiting) {
    vel_web_store_later(joined.c_str());
    return true;
  }
  if (vel_web_store_and_wait(joined.c_str()) == 1) return true;
  Log::Error("web storage: the browser did not store the change");
  return false;
}

std::optional<bool> WebStorage::PersistentStorageGranted() {
  const int answer = vel_web_storage_persisted();
  if (answer < 0) return std::nullopt;
  return answer == 1;
}

// The browser's side of the core's question (platform/services/system_services.h).
std::optional<bool> StorageKeptWhenSpaceRunsShort() {
  return WebStorage::PersistentStorageGranted();
}

WebStorage::WithoutWaiting::WithoutWaiting() : was_(WebPage::state().withoutWaiting) {
  WebPage::state().withoutWaiting = true;
}

WebStorage::WithoutWaiting::~WithoutWaiting() {
  WebPage::state().withoutWaiting = was_;
}

}  // namespace vel
