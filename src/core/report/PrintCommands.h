#pragma once
// When Print and Print Preview (and Export PDF beside them) are offered.
namespace zep {

class CDatasetTree;

// Configuration window: not while a connection is being made or a transfer runs.
bool CanPrintConfiguration(bool connecting, bool operationRunning);
// Read Out Data window: besides, only when the store holds a device.
bool CanPrintReadout(bool connecting, bool operationRunning, const CDatasetTree& store);

}  // namespace zep
