#pragma once
// Small helpers shared by the simulator tests.
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/SimClient.h"
#include "app/Prompts.h"
#include "support/TempDir.h"

using SimTempDir = zep::test::TempDir;
using zep::test::ReadWholeFile;

// Prompts that keep every message a session shows; replacing a file is refused.
class RecordedMessages : public zep::Prompts {
 public:
  int ShowMessage(const std::string& text, unsigned) override {
    texts.push_back(text);
    return zep::id::kOk;
  }
  int AskReplaceFile(const std::string&) override { return zep::id::kNo; }
  std::vector<std::string> texts;
};

inline std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> out;
  std::string field;
  for (char c : text) {
    if (c == ',' || c == '\r') {
      out.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!text.empty()) out.push_back(field);
  return out;
}

// Control characters readable in a failure message.
inline std::string CommandLogEscape(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\r' ? std::string("\\r") : std::string(1, c);
  return out;
}

// Switches remote on the way the program does and checks it worked.
inline bool RemoteOn(SimClient& client) { return client.Set(";REMOTE ON") && client.Error() == 0; }

// Waits (generously) until the simulator's log holds text; for steps whose effect the line does not
// show, such as a baud switch, before the client goes on.
inline bool WaitForLog(const std::string& path, const std::string& text, int timeoutMs = 10000) {
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    if (ReadWholeFile(path).find(text) != std::string::npos) return true;
    usleep(10000);
  }
  return false;
}
