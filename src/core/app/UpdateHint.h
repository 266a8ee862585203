#pragma once
// Update hints: what changed, announced to every view of the current mode. Each hint has a value of
// its own and a view handles it by its name.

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
  CurrentDatasetChanged = 18,  // the dataset the Read Out Data window shows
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
