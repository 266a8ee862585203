#pragma once
// The one way the archive is written off the caller's thread: a writer owns a thread and an archive
// at one location, and runs the jobs given to it one after another, in order. The read-out recorder
// and the window's writes (import, history entries) go through a writer, so that neither the line
// nor the window waits for the disk, and two writes of one program never race each other.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "archive/MeasurementArchive.h"

namespace zep {

class ArchiveWriter {
 public:
  // A job gets the writer's archive, closed until a job opens it; a job that finds it closed opens it.
  using Job = std::function<void(MeasurementArchive& archive, const std::string& location)>;

  // `niceness`: added to the thread's, so that on a busy machine a read-out's line is served first.
  explicit ArchiveWriter(std::string location, int niceness = 0);
  // Runs the jobs still queued, then ends the thread.
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  const std::string& Location() const { return location_; }
  void Post(Job job);
  // Waits until every job posted so far has run.
  void Drain();
  // Whether a job is queued or running.
  bool Busy() const;

 private:
  void Run();

  const std::string location_;
  const int niceness_;
  MeasurementArchive archive_;  // the writer thread's only

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  bool running_ = false;  // a job is running
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace zep
