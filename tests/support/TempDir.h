#pragma once
// A scratch folder for one test, removed with everything in it when the object goes.
#include <string>

namespace zep::test {

class TempDir {
 public:
  // Created under $TMPDIR (or /tmp) with `prefix` and a unique tail.
  explicit TempDir(const std::string& prefix = "zeptest");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Empty when the folder could not be made.
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes `content` to a file, replacing it; false on failure.
bool WriteWholeFile(const std::string& path, const std::string& content);

}  // namespace zep::test
