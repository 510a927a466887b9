#include "platform/web/web_storage.h"

#include <emscripten/emscripten.h>

#include "platform/engine/log.h"
#include "platform/storage/data_folder.h"

namespace vel {
namespace {

bool g_without_waiting = false;

// 1 once IndexedDB holds the folder as it is now, 0 when the browser refused (logged by the
// page script).
EM_ASYNC_JS(int, vel_web_persist_and_wait, (), { return await Module.velurimPersist(); });

EM_JS(void, vel_web_persist_later, (), { Module.velurimPersist(); });

}  // namespace

void WebStorage::Install() {
  DataFolder::SetPersistHook(&WebStorage::Persist);
}

void WebStorage::Uninstall() {
  DataFolder::SetPersistHook(nullptr);
}

bool WebStorage::Persist() {
  if (g_without_waiting) {
    vel_web_persist_later();
    return true;
  }
  if (vel_web_persist_and_wait() == 1) return true;
  Log::Error("web storage: the browser did not store the change");
  return false;
}

WebStorage::WithoutWaiting::WithoutWaiting() : was_(g_without_waiting) {
  g_without_waiting = true;
}

WebStorage::WithoutWaiting::~WithoutWaiting() {
  g_without_waiting = was_;
}

}  // namespace vel
