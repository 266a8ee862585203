#pragma once
// The read-out of `zep readout`, for other commands that work on the datasets of a device.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "datalog/StreamedExport.h"

namespace zep {
class CDatasetTree;
struct DeviceInfo;
}  // namespace zep

namespace zep::cli {

struct DatasetSource {
  std::string port;  // empty: the stored settings and the search
  int baud = 0;      // 0: the stored setting
  std::string datasets = "all";
  bool archive = true;  // keep what is read in the measurement archive (--no-archive: false)
  std::string archiveLocation;  // where that archive lives
};

// The export choices of `zep readout`, for other commands that export a store the same way.
struct ExportChoice {
  std::string csv, xlsx;
  bool multipleFiles = false;
  std::string separator, decimal, dateFormat;
  bool overwrite = false;
};
// Adds --csv, --xlsx and the format options of `zep readout` to a command.
void AddExportOptions(CLI::App& command, ExportChoice& choice);
// Exports the store with the read-out's export engine and format; answers an exit status.
int ExportStore(CDatasetTree& store, const ExportChoice& choice);
// The same for archived datasets, fetched a batch at a time while they are written, so that memory
// does not grow with their number; answers an exit status after saying what went wrong.
int ExportFetched(const std::vector<std::int64_t>& ids, const DatasetFetch& fetch, const ExportChoice& choice);

// Lists the device's datasets on stdout and reads the chosen ones into `store`; `device` gets the
// identity of the device. Answers an exit status (kExitFailure also for an incomplete read-out,
// whose datasets stay in the store).
int ReadDatasets(const DatasetSource& source, CDatasetTree& store, DeviceInfo& device);

}  // namespace zep::cli
