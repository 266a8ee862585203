#pragma once
// Accelerator tables 280 (Device Configuration) and 135 (Read Out Data), from the declared commands.
#include <QKeySequence>
#include <vector>

namespace zep::gui {

struct Accelerator {
  QKeySequence key;
  int commandId;
};

std::vector<Accelerator> AcceleratorTable(int tableId);

}  // namespace zep::gui
