#pragma once
// Worker threads never touch front-end state: they post closures here, and the front end runs them
// on its own thread (the GUI on the Qt event loop, the CLI and tests on a QueueDispatcher).
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace zep {

class Dispatcher {
 public:
  virtual ~Dispatcher() = default;
  // Thread-safe; the task runs later on the dispatcher's thread.
  virtual void Post(std::function<void()> task) = 0;
  // The one application timer; a new call replaces the previous timer. Front-end thread only.
  virtual void StartTimer(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
  virtual void StopTimer() = 0;
};

// A dispatcher whose owner runs the queue itself: the CLI's loop and the tests.
class QueueDispatcher : public Dispatcher {
 public:
  void Post(std::function<void()> task) override;
  void StartTimer(std::chrono::milliseconds interval, std::function<void()> tick) override;
  void StopTimer() override;

  // Runs posted tasks and timer ticks until `done` returns true or the timeout passes;
  // returns the last value of `done`.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  // Runs what is queued now, without waiting.
  void RunPending();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::function<void()> tick_;
  std::chrono::milliseconds interval_{0};
  std::chrono::steady_clock::time_point nextTick_{};
};

}  // namespace zep
