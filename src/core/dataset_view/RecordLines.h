#pragma once
// A record sink that keeps the lines of an exported record as cell texts, for pages that show a
// record the way the CSV export lays it out.
#include "datalog/RecordSink.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zep {

class RecordLines : public RecordSink {
 public:
  void Text(std::string_view text) override { Current().emplace_back(text); }
  void Number(std::string_view exportText, CellKind) override { Current().emplace_back(exportText); }
  void EndLine() override {
    Current();
    open_ = false;
  }
  const std::vector<std::vector<std::string>>& Lines() const { return lines_; }

 private:
  std::vector<std::string>& Current() {
    if (!open_) {
      lines_.emplace_back();
      open_ = true;
    }
    return lines_.back();
  }
  std::vector<std::vector<std::string>> lines_;
  bool open_ = false;
};

}  // namespace zep
