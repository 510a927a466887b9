// The data folder in the browser: an in-memory folder under SDL's preference path "/libsdl",
// each file of it kept in a record of its own in IndexedDB (platform/web/velurim_storage.js,
// which also reads the records back before main() runs, and holds the folder's lock so that one
// tab at a time writes).
//
// A change counts as saved only when IndexedDB has it: Install(folder) gives the folder a persist
// hook that writes the changed files' records in one transaction and waits for the browser's
// answer (the frame is suspended meanwhile, the page stays live). A failure there (a storage
// quota, an aborted transaction, another tab owning the folder) makes the write fail as a full
// disk does. While the page is being hidden there is no later frame to wait in: inside a
// WithoutWaiting scope the transaction is started and the hook answers at once.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace vel {

class DataFolder;

class WebStorage {
 public:
  static void Install(DataFolder& folder);

  // Whether the browser granted persistent storage (it then does not evict the pictures when
  // space runs short); nullopt while not known.
  static std::optional<bool> PersistentStorageGranted();

  // While one lives, persisting starts the copy and does not wait for it (WebPage::State).
  class WithoutWaiting {
   public:
    WithoutWaiting();
    ~WithoutWaiting();
    WithoutWaiting(const WithoutWaiting&) = delete;
    WithoutWaiting& operator=(const WithoutWaiting&) = delete;

   private:
    bool was_ = false;
  };

 private:
  static bool Persist(std::span<const std::string> paths);
};

}  // namespace vel
