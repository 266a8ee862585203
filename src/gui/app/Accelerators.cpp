/*
 * Builds an accelerator table by collecting, from every installed command, each key declared for
 * that table id.
 */
#include "gui/app/Accelerators.h"

#include "gui/app/CommandRegistry.h"

namespace zep::gui {

std::vector<Accelerator> AcceleratorTable(int tableId) {
  std::vector<Accelerator> table;
  for (const Command& c : InstalledCommands().All())
    for (const KeyPlace& key : c.keys)
      if (key.table == tableId) table.push_back({key.key, c.id});
  return table;
}

}  // namespace zep::gui
