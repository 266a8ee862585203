/*
 * A task queue with one optional repeating timer, drained on the thread that calls RunPending or
 * RunUntil. Post takes the lock and wakes a waiting RunUntil.
 */
#include "app/Dispatcher.h"

namespace zep {

void QueueDispatcher::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

void QueueDispatcher::StartTimer(std::chrono::milliseconds interval, std::function<void()> tick) {
  std::lock_guard lock(mutex_);
  tick_ = std::move(tick);
  interval_ = interval;
  nextTick_ = std::chrono::steady_clock::now() + interval;
}

void QueueDispatcher::StopTimer() {
  std::lock_guard lock(mutex_);
  tick_ = nullptr;
}

void QueueDispatcher::RunPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // The queue is swapped out so tasks run without the lock; a task posted while the batch runs
    // waits for the next round.
    batch.swap(tasks_);
  }
  for (auto& task : batch) task();
}

bool QueueDispatcher::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    RunPending();
    if (done()) return true;
    std::function<void()> tick;
    {
      std::unique_lock lock(mutex_);
      auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return done();
      auto wakeAt = deadline;
      if (tick_ && nextTick_ < wakeAt) wakeAt = nextTick_;
      wake_.wait_until(lock, wakeAt, [&] { return !tasks_.empty(); });
      now = std::chrono::steady_clock::now();
      if (tick_ && now >= nextTick_) {
        // The next tick is counted from now, so missed intervals do not run in a burst; the tick
        // itself runs after the lock is released.
        nextTick_ = now + interval_;
        tick = tick_;
      }
    }
    if (tick) tick();
  }
}

}  // namespace zep
