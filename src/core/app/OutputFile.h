#pragma once
// Saving a file so that nothing else is hit on the way: the bytes go to a new, uniquely named file
// beside the target (created exclusively, so a link planted there is never followed) and that file
// is renamed over the target. Only a regular file (or nothing) is ever replaced.
#include <string>

namespace zep {

// Whether a saved file may take the place of `path`: nothing there yet, or a regular file. A
// device, FIFO, directory or socket there would be replaced by the save (or block it).
bool IsReplaceableOutput(const std::string& path);

// A new private file beside `path`; its descriptor, with `temp` set to its name. -1 (errno set)
// when it cannot be made.
int CreateTempBeside(const std::string& path, std::string& temp);

// Gives the open temporary file the permissions of the file it replaces, or the usual ones.
bool SetOutputMode(int fd, const std::string& path);

// Renames the closed temporary file over `path` when that is still replaceable; removes the
// temporary file when not.
bool ReplaceWithTemp(const std::string& temp, const std::string& path);

// Whether a file could be saved at `path`, checked before any long work starts: 0, or the errno
// that the save would meet (ENAMETOOLONG for a name the file system cannot hold, ENOENT/ENOTDIR
// for a missing folder, EACCES for a folder that cannot be written, EINVAL for a target that is
// not a regular file).
int CheckOutputTarget(const std::string& path);

// A save through a temporary file beside the target: Open, write to Fd(), Commit. A save that is
// not committed leaves no temporary file and the target as it was.
class AtomicOutput {
 public:
  AtomicOutput() = default;
  ~AtomicOutput();
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  // False (errno set) when the target is not replaceable or no temporary file can be made.
  bool Open(const std::string& path);
  int Fd() const { return fd_; }
  // Writes the file to disk and renames it over the target. False (errno set) on failure.
  bool Commit();
  // Removes the temporary file.
  void Discard();

 private:
  std::string path_, temp_;
  int fd_ = -1;
};

}  // namespace zep
