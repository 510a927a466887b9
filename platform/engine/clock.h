// Frame clocks: real time for the app, a fixed step for tests and replays, so that
// "0.5 s later" is an exact number of frames.
#pragma once

#include <chrono>

namespace vel {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the previous call (the first call returns the nominal frame time).
  virtual double NextDelta() = 0;
  // The next NextDelta returns at most `seconds` (the loop slept on purpose: see
  // Engine::Step). A fixed clock ignores it.
  virtual void LimitNextDelta(double /*seconds*/) {}
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextDelta() override { return step_; }
  double step() const { return step_; }

 private:
  double step_;
};

class RealClock : public Clock {
 public:
  // Deltas are clamped to max_delta so that a stall (a debugger, a suspended process) does not
  // turn into one huge step.
  explicit RealClock(double max_delta = 0.1) : max_delta_(max_delta) {}
  double NextDelta() override {
    auto now = std::chrono::steady_clock::now();
    if (!started_) {
      started_ = true;
      last_ = now;
      return 1.0 / 60.0;
    }
    double d = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    const double limit = next_limit_ > 0 ? next_limit_ : max_delta_;
    next_limit_ = 0;
    return d > limit ? limit : d;
  }
  void LimitNextDelta(double seconds) override { next_limit_ = seconds; }

 private:
  double max_delta_;
  double next_limit_ = 0;
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace vel
