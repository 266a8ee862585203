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

}  // namespace zep
