#pragma once
// The file a command will write, checked before its device or file work starts.
#include <string>

namespace zep::cli {

// True when a file can be saved at `path` (folder there and writable, a name the file system
// takes, nothing but a regular file in its place); else prints why and answers false.
bool CheckOutputBeforeWork(const std::string& path);

}  // namespace zep::cli
