#pragma once
// "Export...": the wizard that writes datasets of the store to CSV files or an Excel workbook.
#include <string>

class QWidget;

namespace zep {
class CDatasetTree;
class Dispatcher;
class Prompts;
}  // namespace zep

namespace zep::gui {

// Runs the export wizard modally over `store` (nothing when the store holds no device); the worker
// reports through `dispatcher` and asks through `prompts`. Returns the dialog result.
// `deviceType` goes into the suggested file name (empty when not known).
int RunExportWizard(QWidget* parent, CDatasetTree& store, Dispatcher& dispatcher, Prompts& prompts,
                    const std::string& deviceType = {});

}  // namespace zep::gui
