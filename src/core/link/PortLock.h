#pragma once
// Who holds the lock of a serial port: a port is opened with an exclusive flock, and the kernel's
// lock table (/proc/locks) names the process that holds it.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace zep {

// The process holding a FLOCK write lock on the file (device, inode) in `locksTable` (the text
// of /proc/locks); 0 when none is listed or its process is not visible here.
pid_t FlockHolderIn(std::string_view locksTable, dev_t device, ino_t inode);
// The same for the file at `path`, from this machine's lock table.
pid_t PortLockHolder(const std::string& path);

}  // namespace zep
