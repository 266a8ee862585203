#pragma once
// The command queue and its worker thread, the only user of the port while connected. Results and
// status notifications reach the front end through the Dispatcher, on its thread.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/Dispatcher.h"
#include "link/CommandRequest.h"
#include "link/DeviceOperation.h"
#include "link/SerialPort.h"

namespace zep {

// Everything the link tells its owner; all run on the dispatcher's thread.
struct LinkNotifications {
  std::function<void(const CommandRequest& command, int result)> result;  // every executed command
  std::function<void(const std::string& text)> busyText;  // a counted command starts
  std::function<void()> idle;                             // counted commands finished or failed
  std::function<void(int percent)> progress;              // 0..100; 0 also resets the bar
  std::function<void()> operationStarted;                 // DeviceOperation::Start
  std::function<void()> operationEnded;                   // after OnFinished: the owner disconnects
  std::function<void()> flushed;                          // the queue was emptied
};

class CommandLink {
 public:
  CommandLink(SerialPort& port, Dispatcher& dispatcher);
  ~CommandLink();
  CommandLink(const CommandLink&) = delete;
  CommandLink& operator=(const CommandLink&) = delete;

  void SetNotifications(LinkNotifications notifications);
  // Starts the worker; false when the thread cannot be created.
  bool Start();
  // Front-end thread only. Counted commands go before the queued background commands, in order.
  void Enqueue(CommandRequest command);
  // Empties the queue, makes the running command give up at once and waits for it, ends the
  // running operation.
  void Flush();
  // Flush, then ends the worker; the link cannot be used afterwards.
  void Stop();

  // The operation (see DeviceOperation::Start / End).
  void StartOperation(std::shared_ptr<DeviceOperation> handler, int countedCommands);
  void EndOperation();
  // Sets the running operation's total and remaining counted commands anew (the read-out learns
  // its totals as it goes).
  void SetOperationTotal(int countedCommands);
  const std::shared_ptr<DeviceOperation>& runningOperation() const { return operation_; }
  bool IsOperationRunning() const { return operation_ != nullptr; }

  SerialPort& port() { return port_; }
  Dispatcher& dispatcher() { return dispatcher_; }
  bool IsStarted() const { return worker_.joinable(); }
  // Nothing queued, no command running, and every notification of the worker delivered: what the
  // commands so far cause has happened. Front-end thread.
  bool IsIdle() const;

 private:
  void WorkerLoop();
  void Post(std::function<void(CommandLink&)> task);
  // Posts a task already counted in undelivered_.
  void PostCounted(std::function<void(CommandLink&)> task);
  void PostIdleAndReset();

  SerialPort& port_;
  Dispatcher& dispatcher_;
  LinkNotifications notify_;

  mutable std::mutex mutex_;          // queue_, busy_, stop_
  std::condition_variable wake_;      // worker: work or stop
  std::condition_variable idleWake_;  // Flush: the worker finished its command
  std::deque<CommandRequest> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread worker_;

  // Flushes so far; results of commands from before the last flush are dropped.
  std::atomic<unsigned> epoch_{0};
  std::atomic<int> total_{0};
  std::atomic<int> remaining_{0};
  std::shared_ptr<DeviceOperation> operation_;  // front-end thread only
  // Tasks posted to the dispatcher and not yet run.
  std::shared_ptr<std::atomic<int>> undelivered_ = std::make_shared<std::atomic<int>>(0);
  // Posted tasks check this, so that a destroyed link is never touched.
  std::shared_ptr<CommandLink*> alive_;
};

}  // namespace zep
