/*
 * Print commands are offered only when no connection is being made and no operation runs; the
 * read-out window also needs a device in the store.
 */
#include "report/PrintCommands.h"

#include "datalog/DatasetTree.h"

namespace zep {

bool CanPrintConfiguration(bool connecting, bool operationRunning) { return !connecting && !operationRunning; }

bool CanPrintReadout(bool connecting, bool operationRunning, const CDatasetTree& store) {
  return CanPrintConfiguration(connecting, operationRunning) && store.DeviceCount() > 0;
}

}  // namespace zep
