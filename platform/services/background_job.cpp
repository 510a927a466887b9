/*
 * Runs a job on a new std::thread, or inline where there are no threads; done_ answers Busy
 * without blocking, while Wait joins.
 */
#include "platform/services/background_job.h"

#include <cassert>
#include <utility>

namespace vel {

BackgroundJob::~BackgroundJob() {
  Wait();
}

bool BackgroundJob::RunsOffTheMainThread() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

void BackgroundJob::Start(std::function<void()> job) {
  assert(!Busy() && "BackgroundJob: one job at a time");
  Wait();  // joins a finished thread
  if (!RunsOffTheMainThread()) {
    job();
    return;
  }
  // Cleared before the thread exists, so a quick job's true is not overwritten afterwards.
  done_.store(false, std::memory_order_release);
  thread_ = std::thread([this, job = std::move(job)] {
    job();
    done_.store(true, std::memory_order_release);
  });
}

bool BackgroundJob::Busy() const {
  return !done_.load(std::memory_order_acquire);
}

void BackgroundJob::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace vel
