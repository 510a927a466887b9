// One job at a time off the main thread, for work that must not hold up a frame (encoding and
// writing a file). On the desktop the job runs on a thread of its own; the browser build has no
// threads, so there the job runs at once, inside Start, and Busy is false when Start returns.
//
// The owner must not touch what the job works on until Busy is false (or Wait has returned).
// The destructor waits for a job under way. Copies start idle (a component's clone shares
// nothing with its template).
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace vel {

class BackgroundJob {
 public:
  BackgroundJob() = default;
  BackgroundJob(const BackgroundJob&) {}
  BackgroundJob& operator=(const BackgroundJob&) { return *this; }
  ~BackgroundJob();

  // Starts `job`. One job at a time: asserts that none is under way.
  void Start(std::function<void()> job);
  // A started job has not finished yet.
  bool Busy() const;
  // Waits until the job under way (if any) has finished.
  void Wait();

  // True where jobs run on a thread of their own (the desktop).
  static bool RunsOffTheMainThread();

 private:
  std::thread thread_;
  std::atomic<bool> done_{true};
};

}  // namespace vel
