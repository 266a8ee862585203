/*
 * One worker thread, started by the first Post, takes jobs from a queue guarded by mutex_ and runs
 * each in turn against the writer's own archive. The flag running_ together with the queue tells
 * Drain and Busy when all the work is done. The destructor sets ending_. The thread still empties
 * the queue before it closes the archive and returns.
 */
#include "archive/ArchiveWriter.h"

#include <sys/resource.h>
#include <unistd.h>

namespace zep {

ArchiveWriter::ArchiveWriter(std::string location, int niceness)
    : location_(std::move(location)), niceness_(niceness) {}

ArchiveWriter::~ArchiveWriter() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void ArchiveWriter::Post(Job job) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(job));
  // Started with the first job: a writer that is never used costs no thread.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_one();
}

void ArchiveWriter::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !running_; });
}

bool ArchiveWriter::Busy() const {
  std::lock_guard lock(mutex_);
  return running_ || !queue_.empty();
}

void ArchiveWriter::Run() {
  // Passing gettid() applies the niceness to this worker thread only.
  if (niceness_ != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), niceness_);
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
      // The queue is found empty here only once ending_ is set, so every queued job runs before
      // the thread ends.
      if (queue_.empty()) break;
      job = std::move(queue_.front());
      queue_.pop_front();
      running_ = true;
    }
    // The job runs outside the lock, so Post, Busy and Drain never wait on the disk.
    job(archive_, location_);
    {
      std::lock_guard lock(mutex_);
      running_ = false;
    }
    idle_.notify_all();
  }
  archive_.Close();
}

}  // namespace zep
