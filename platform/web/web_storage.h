// The data folder in the browser: an in-memory folder mirrored to IndexedDB (Emscripten's
// IDBFS, mounted over SDL's preference path "/libsdl" by velurim_pre.js, which also reads the
// stored files back before main() runs).
//
// A change counts as saved only when IndexedDB has it: Install() gives DataFolder a persist
// hook that copies the folder to IndexedDB and waits for the browser's answer (the frame is
// suspended meanwhile, the page stays live). A failure there (a storage quota) makes the write
// fail as a full disk does. While the page is being hidden there is no later frame to wait in:
// inside a WithoutWaiting scope the copy is started and the hook answers at once.
#pragma once

namespace vel {

class WebStorage {
 public:
  static void Install();
  static void Uninstall();

  // While one lives, persisting starts the copy and does not wait for it.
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
  static bool Persist();
};

}  // namespace vel
