/*
 * Runs device commands on one worker thread and reports back on the front-end thread through the
 * Dispatcher. Enqueue puts counted commands ahead of background ones. The worker runs
 * ExecuteWithRepeat and posts busy text, progress, idle and result notifications. Posted tasks
 * reach the link through alive_, which the destructor clears, and undelivered_ counts them so
 * IsIdle also covers results still on their way. Flush clears the queue, cancels the running
 * command and bumps epoch_, which drops any result from before it. StartOperation and EndOperation
 * bracket a DeviceOperation and set the counted total that drives progress.
 */
#include "link/CommandLink.h"

#include <system_error>

#include "link/Command.h"

namespace zep {

CommandLink::CommandLink(SerialPort& port, Dispatcher& dispatcher)
    : port_(port), dispatcher_(dispatcher), alive_(std::make_shared<CommandLink*>(this)) {}

CommandLink::~CommandLink() {
  // The worker is joined before alive_ is cleared, so no result is posted after the link is gone.
  Stop();
  *alive_ = nullptr;
}

void CommandLink::SetNotifications(LinkNotifications notifications) { notify_ = std::move(notifications); }

bool CommandLink::Start() {
  // Calling Start again while the worker runs does nothing.
  if (worker_.joinable()) return true;
  {
    std::lock_guard lock(mutex_);
    stop_ = false;
  }
  try {
    // Thread creation reports failure through std::system_error, which becomes false here.
    worker_ = std::thread(&CommandLink::WorkerLoop, this);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void CommandLink::Post(std::function<void(CommandLink&)> task) {
  // The counter rises before the task is posted, so IsIdle cannot miss a task that is queued but
  // not yet run.
  undelivered_->fetch_add(1);
  PostCounted(std::move(task));
}

void CommandLink::PostCounted(std::function<void(CommandLink&)> task) {
  std::weak_ptr<CommandLink*> alive = alive_;
  dispatcher_.Post([alive, undelivered = undelivered_, task = std::move(task)] {
    auto self = alive.lock();
    // The counter is decremented even when the link is gone; the task holds its own shared copy of
    // it.
    if (self && *self) task(**self);
    undelivered->fetch_sub(1);
  });
}

bool CommandLink::IsIdle() const {
  {
    std::lock_guard lock(mutex_);
    if (!queue_.empty() || busy_) return false;
  }
  return undelivered_->load() == 0;
}

void CommandLink::Enqueue(CommandRequest command) {
  {
    std::lock_guard lock(mutex_);
    if (!command.background) {
      auto at = queue_.begin();
      while (at != queue_.end() && !at->background) ++at;
      queue_.insert(at, std::move(command));
    } else {
      queue_.push_back(std::move(command));
    }
  }
  wake_.notify_one();
}

void CommandLink::WorkerLoop() {
  while (true) {
    CommandRequest command;
    unsigned epoch = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      // A stop request wins over queued commands; Stop flushes the queue first anyway.
      if (stop_) return;
      command = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      // Kept so that the result can be discarded if a Flush happens while the command runs.
      epoch = epoch_.load();
    }
    const bool counted = !command.background;
    const int total = total_.load();
    int percent = 0;
    if (counted) {
      Post([text = DisplayText(command)](CommandLink& link) {
        if (link.notify_.busyText) link.notify_.busyText(text);
      });
      int remaining = --remaining_;
      if (total > 1) {
        // Example: total 4; after the first dequeue remaining is 3, giving (4 - 3) * 100 / 4 = 25;
        // the fourth dequeue gives 100.
        percent = (total - remaining) * 100 / total;
        Post([percent](CommandLink& link) {
          if (link.notify_.progress) link.notify_.progress(percent);
        });
      }
    }

    int result = ExecuteWithRepeat(port_, command);

    if (counted) {
      // The busy state ends after a failure, a single-command operation or the last counted
      // command.
      if (result != kResultOk || total == 1 || percent >= 100) {
        Post([](CommandLink& link) {
          if (link.notify_.idle) link.notify_.idle();
        });
      }
      if (total > 1 && (percent >= 100 || result != kResultOk)) {
        Post([](CommandLink& link) {
          if (link.notify_.progress) link.notify_.progress(0);
        });
      }
    }
    // Handed over whole (the worker keeps no reference, so the operation is only ever released on
    // the front-end thread), and dropped there when a flush came in between.
    auto done = std::make_shared<CommandRequest>(std::move(command));
    // The result is counted as undelivered before the busy flag drops and posted after it, so that
    // IsIdle never sees a gap, and the front end wakes for the result when the link is idle.
    undelivered_->fetch_add(1);
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    idleWake_.notify_all();
    PostCounted([done = std::move(done), result, epoch](CommandLink& link) {
      // The epoch changed, so a Flush came after this command was taken: the result is dropped.
      if (epoch != link.epoch_.load()) return;
      if (link.notify_.result) link.notify_.result(*done, result);
    });
  }
}

void CommandLink::PostIdleAndReset() {
  Post([](CommandLink& link) {
    if (link.notify_.idle) link.notify_.idle();
    if (link.notify_.progress) link.notify_.progress(0);
  });
}

void CommandLink::Flush() {
  {
    std::unique_lock lock(mutex_);
    // Queued commands are discarded without any result notification.
    queue_.clear();
    // The running command gives up at once: its reply may never end (a line that streams
    // without end), and its result is dropped anyway.
    if (busy_) port_.Cancel();
    // Waits until the worker has cleared busy_ and signalled idleWake_.
    idleWake_.wait(lock, [&] { return !busy_; });
    // The cancel is lifted before later commands so that they run normally.
    port_.Resume();
    ++epoch_;
  }
  // Called directly on the calling thread, unlike the notifications posted by the worker.
  if (notify_.flushed) notify_.flushed();
  PostIdleAndReset();
  EndOperation();
}

void CommandLink::Stop() {
  if (!worker_.joinable()) return;
  // Flushing first cancels a running command, so the join does not wait for its reply.
  Flush();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void CommandLink::StartOperation(std::shared_ptr<DeviceOperation> handler, int countedCommands) {
  if (handler) handler->link_ = this;
  operation_ = std::move(handler);
  // Both counters start equal, so the first counted command reports 1 of total.
  total_ = countedCommands;
  remaining_ = countedCommands;
  if (notify_.operationStarted) notify_.operationStarted();
}

void CommandLink::EndOperation() {
  // Cleared before OnFinished, so that the handler may end or start things without re-entry.
  std::shared_ptr<DeviceOperation> handler = std::move(operation_);
  operation_.reset();
  if (handler) {
    total_ = 0;
    remaining_ = 0;
    handler->OnFinished();
    // Only a link with a running operation posts idle and zero progress; operationEnded is
    // notified in either case.
    PostIdleAndReset();
  }
  if (notify_.operationEnded) notify_.operationEnded();
}

void CommandLink::SetOperationTotal(int countedCommands) {
  // Without a running operation the counted total stays as it is.
  if (!operation_) return;
  total_ = countedCommands;
  remaining_ = countedCommands;
}

// DeviceOperation

void DeviceOperation::Start(CommandLink& link, std::shared_ptr<DeviceOperation> handler, int countedCommands) {
  link.StartOperation(std::move(handler), countedCommands);
}

void DeviceOperation::End() {
  // A handler that is no longer the running operation cannot end a newer one.
  if (link_ && link_->runningOperation().get() == this) link_->EndOperation();
}

bool DeviceOperation::IsRunning() const { return link_ && link_->runningOperation().get() == this; }

void DeviceOperation::Enqueue(std::string name, std::string parameter, bool checkError, int shownFields) {
  if (!link_) return;
  CommandRequest command;
  // Needs the handler to be owned by a shared_ptr. The request keeps the operation alive until its
  // result has been handled.
  command.operation = shared_from_this();
  command.name = std::move(name);
  command.parameter = std::move(parameter);
  command.checkError = checkError;
  command.background = false;
  command.shownFields = shownFields;
  link_->Enqueue(std::move(command));
}

}  // namespace zep
