#pragma once
// Update hints: what changed, announced to every view of the current mode. The numbers are the
// program's own and stay fixed.

namespace zep {

enum class UpdateHint : int {
  None = 0,               // a full refresh without a particular cause
  DatasetAdded = 1,       // the read-out added a dataset to a device node
  Connected = 2,
  ConnectionEnded = 3,    // ended or lost
  OperationStarted = 13,  // a device operation started
  OperationEnded = 14,
  ConnectedTick = 15,     // one-second tick while connected
  ConnectRequested = 16,  // a connection was requested for an action
  CurrentDatasetChanged = 16,
  ThemeChanged = 17,
  TabChanged = 20,
  SelectionChanged = 21,
  ItemsChanged = 22,      // items of the current table changed
  DocumentOpened = 23,    // document opened or created, emptied or refilled
  SelectAll = 24,
  ItemChanged = 25,       // a property or row of the edited item changed
  NameEdited = 26,
};

}  // namespace zep
